/*
 * Shares the one system clock through a pointer whose deleter does nothing.
 */
#include "core/providers/clock_provider.h"

namespace pos {

const Provider<Clock> clockProvider{
    "clockProvider",
    [](ProviderContainer&) { return std::shared_ptr<Clock>(&SystemClock::instance(), [](Clock*) {}); },
};

} // namespace pos
