/*
 * Defines the shared provider that holds the latest scanned code.
 */
#include "hardware/scanner/last_scan_notifier.h"

namespace pos {

const Provider<LastScanNotifier> lastScanProvider = stateProvider<LastScanNotifier>("lastScanProvider");

} // namespace pos
