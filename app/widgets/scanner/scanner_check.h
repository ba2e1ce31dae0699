#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace pos {

class ProviderContainer;

// Whether billing may go on (with a scanner, or without asking for one),
// and a code the cashier scanned in the no-scanner dialog, to be used as if
// scanned at the bill.
struct ScannerCheckResult {
    bool ready = false;
    std::optional<QString> scanned;
};

// Makes sure a scanner is ready: any scan in this run is enough; else it
// searches, and when none is found opens the no-scanner dialog over
// `context` (at most one dialog). Each finding goes to the device log.
QCoro::Task<ScannerCheckResult> ensureScanner(QWidget* context, ProviderContainer& container);

// Runs the check and, when ready and `context` is still shown, opens the
// scanner test dialog; completes when it closes.
QCoro::Task<void> showScannerTestDialog(QWidget* context, ProviderContainer& container);

} // namespace pos
