/*
 * Decides whether the till may go on as if it had a scanner, and asks the cashier only when a
 * search worked and found none to use. A scan already recorded in this run settles it without a
 * search. The scanner test builds on the same check and opens only after a ready answer. Both
 * functions wait on other work, so they hold the screen by a guarded pointer and look at it again
 * afterwards.
 */
#include "widgets/scanner/scanner_check.h"

#include "core/providers/provider_container.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/last_scan_notifier.h"
#include "features/settings/scanner_choice.h"
#include "hardware/scanner/scanner_status_notifier.h"
#include "widgets/scanner/no_scanner_dialog.h"
#include "widgets/scanner/scanner_test_dialog.h"

#include <QPointer>
#include <QWidget>

namespace pos {

QCoro::Task<ScannerCheckResult> ensureScanner(QWidget* context, ProviderContainer& container)
{
    QPointer<QWidget> screen(context);
    ScannerCheckResult ready{true, std::nullopt};
    if (container.read(lastScanProvider)->state()) {
        co_return ready; // a scanner has already worked in this run
    }
    std::shared_ptr<ScannerStatusNotifier> search = container.read(scannerStatusProvider);
    const ScannerStatus status = co_await search->refresh();
    // Read after the search, so a choice made while it ran is the one that counts.
    const std::optional<QString> preferred = container.read(scannerChoiceProvider)->state();
    std::shared_ptr<HardwareLog> log = container.read(hardwareLogProvider);

    if (status.error) {
        log->record(HardwareDevice::scanner, hardware_action::scannerCheck, HardwareOutcome::failed,
            QStringLiteral("The till could not look for scanners, so it did not ask for one."),
            scannerFacts(status, preferred));
    }
    // Never ask for a scanner the till cannot look for.
    if (!status.ok || status.active(preferred)) {
        co_return ready;
    }
    log->record(HardwareDevice::scanner, hardware_action::scannerCheck, HardwareOutcome::failed,
        QStringLiteral("No scanner detected."), scannerFacts(status, preferred));
    // The screen may have closed during the search; there is then nothing to show a dialog over.
    if (!screen || !screen->isVisible()) {
        ScannerCheckResult gone;
        co_return gone;
    }
    ScannerCheckResult answer = co_await showNoScannerDialog(screen, container, preferred);
    co_return answer;
}

QCoro::Task<void> showScannerTestDialog(QWidget* context, ProviderContainer& container)
{
    QPointer<QWidget> screen(context);
    const ScannerCheckResult check = co_await ensureScanner(context, container);
    // Checked again because the dialog may have been open for a long time and the screen may have
    // gone meanwhile.
    if (!check.ready || !screen || !screen->isVisible()) {
        co_return;
    }
    // Carries the barcode that proved the scanner in the dialog; it is empty when the check passed
    // some other way.
    co_await openScannerTestDialog(screen, container, check.scanned);
}

} // namespace pos
