/*
 * Defines the provider through which settings and scanner check share the pick.
 */
#include "features/settings/scanner_choice.h"

namespace pos {

const Provider<ScannerChoiceNotifier> scannerChoiceProvider = stateProvider<ScannerChoiceNotifier>("scannerChoiceProvider");

} // namespace pos
