/*
 * Builds the shared clock and keyboard pair that scan listeners read.
 */
#include "hardware/scanner/scan_keyboard.h"

#include "core/providers/clock_provider.h"

namespace pos {

const Provider<ScanKeyboard> scanKeyboardProvider{
    "scanKeyboardProvider",
    [](ProviderContainer& c) {
        // Holds the clock as a raw pointer, so the provider's clock must outlive it.
        return std::make_shared<ScanKeyboard>(ScanKeyboard{c.read(clockProvider).get(), platformKeyboardState()});
    },
};

} // namespace pos
