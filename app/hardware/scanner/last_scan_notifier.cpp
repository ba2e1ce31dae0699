#include "hardware/scanner/last_scan_notifier.h"

namespace pos {

const Provider<LastScanNotifier> lastScanProvider{
    "lastScanProvider",
    [](ProviderContainer&) { return std::make_shared<LastScanNotifier>(); },
};

} // namespace pos
