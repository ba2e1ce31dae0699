#pragma once

#include "core/db/till_modules_notifier.h"
#include "core/providers/provider_container.h"

namespace pos {

// The paired terminal's modules; both on while unpaired.
extern const Provider<TillModulesNotifier> tillModulesProvider;

} // namespace pos
