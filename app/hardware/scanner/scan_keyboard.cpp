#include "hardware/scanner/scan_keyboard.h"

namespace pos {

const Provider<ScanKeyboard> scanKeyboardProvider{
    "scanKeyboardProvider",
    [](ProviderContainer&) { return std::make_shared<ScanKeyboard>(ScanKeyboard{&SystemClock::instance(), platformKeyboardState()}); },
};

} // namespace pos
