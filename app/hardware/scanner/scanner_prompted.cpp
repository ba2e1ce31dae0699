#include "hardware/scanner/scanner_prompted.h"

namespace pos {

const Provider<ScannerPromptedNotifier> scannerPromptedProvider{
    "scannerPromptedProvider",
    [](ProviderContainer&) { return std::make_shared<ScannerPromptedNotifier>(); },
};

} // namespace pos
