#include "features/settings/scanner_choice.h"

namespace pos {

const Provider<ScannerChoiceNotifier> scannerChoiceProvider{
    "scannerChoiceProvider",
    [](ProviderContainer&) { return std::make_shared<ScannerChoiceNotifier>(); },
};

} // namespace pos
