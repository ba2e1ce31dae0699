/*
 * Defines the shared provider for the flag that mark() sets.
 */
#include "hardware/scanner/scanner_prompted.h"

namespace pos {

const Provider<ScannerPromptedNotifier> scannerPromptedProvider
    = stateProvider<ScannerPromptedNotifier>("scannerPromptedProvider");

} // namespace pos
