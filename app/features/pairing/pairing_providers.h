#pragma once

#include "core/providers/provider_container.h"
#include "features/pairing/pairing_controller.h"

namespace pos {

// Kept for the program's life, so a failure's sentence outlives the screen.
extern const Provider<PairingController> pairingControllerProvider;

} // namespace pos
