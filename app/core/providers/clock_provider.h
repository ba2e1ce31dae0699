#pragma once

#include "core/providers/provider_container.h"
#include "utils/clock.h"

namespace pos {

// The clock the app-wide objects take their time and timers from: the
// system clock, unless a test puts its own in first.
extern const Provider<Clock> clockProvider;

} // namespace pos
