#pragma once

#include "core/providers/provider_container.h"
#include "features/auth/session_controller.h"

namespace pos {

// The signed-in cashier of the run, kept for the program's life.
extern const Provider<SessionController> sessionControllerProvider;

} // namespace pos
