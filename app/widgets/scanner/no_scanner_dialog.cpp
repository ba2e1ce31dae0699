/*
 * Shows the till's "no scanner" dialog and brings it to a single result. Three paths lead there: a
 * repeated search, a barcode heard by the dialog's own scan listener, and the button to carry on
 * without. Each of them logs its outcome and ends in finish(). While a search is awaited
 * m_checking keeps the buttons off, but a scan still counts, so m_finished lets the first result
 * win. refresh() redraws message, facts and buttons from the fields, so the fields have to be set
 * before it is called.
 */
#include "widgets/scanner/no_scanner_dialog.h"

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/scan_keyboard.h"
#include "hardware/scanner/scanner_status_notifier.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_error.h"
#include "widgets/controls/message_bar.h"
#include "widgets/dialogs/problem_details.h"
#include "widgets/scanner/scan_key_guard.h"
#include "widgets/scanner/scan_listener.h"
#include "widgets/scanner/scanner_art.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/dialog_room.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pos {

namespace {

// Plain text, so a character such as "<" shows as it is instead of being taken for markup.
QLabel* centred(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Device and action are fixed here, so the dialog's entries stand in the hardware log under the
// same check as those of ensureScanner().
void log(ProviderContainer& c, HardwareOutcome outcome, const QString& message, const std::optional<QString>& detail = {})
{
    c.read(hardwareLogProvider)->record(HardwareDevice::scanner, hardware_action::scannerCheck, outcome, message, detail);
}

} // namespace

NoScannerDialog::NoScannerDialog(ProviderContainer& container, std::optional<QString> preferredId, QWidget* parent) :
    QDialog(parent), m_container(container), m_preferredId(std::move(preferredId))
{
    setObjectName(QStringLiteral("noScannerDialog"));
    setWindowTitle(QStringLiteral("No scanner detected"));
    setModal(true);
    keepInWindow(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto* content = new QWidget;
    content->setFixedWidth(400);
    auto* inner = bareColumn(content, 12);
    inner->addWidget(new ScannerArt, 0, Qt::AlignHCenter);

    QLabel* title = centred(QStringLiteral("No scanner detected"), QStringLiteral("noScannerTitle"));
    AppTextStyles::cardTitle().withSize(18).applyTo(title);
    inner->addWidget(title);
    QLabel* body = centred(QStringLiteral("Connect the barcode scanner to this till by USB, or pair it over Bluetooth, then "
                                          "tap Retry. You can also scan any barcode to test it."),
        QStringLiteral("noScannerBody"));
    AppTextStyles::muted().applyTo(body);
    inner->addWidget(body);

    m_messageLabel = new FormError(QStringLiteral("noScannerMessage"), this);
    m_messageLabel->setGap(0);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_messageLabel);
    m_factsSlot = new QVBoxLayout;
    inner->addLayout(m_factsSlot);
    column->addWidget(content, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_continue = new QPushButton(QStringLiteral("Continue without scanner"));
    m_continue->setObjectName(QStringLiteral("noScannerContinue"));
    m_continue->setFlat(true);
    // A push button in a dialog is auto-default unless told otherwise, and the Enter that ends
    // many scanned codes would then click it.
    m_continue->setAutoDefault(false);
    buttons->addWidget(m_continue);
    m_spinner = new QProgressBar;
    m_spinner->setObjectName(QStringLiteral("noScannerSpinner"));
    // An empty range turns the bar into a busy indicator, as the length of a search is not known.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(16, 16);
    buttons->addWidget(m_spinner);
    m_retry = new QPushButton(QStringLiteral("Retry"));
    m_retry->setObjectName(QStringLiteral("noScannerRetry"));
    m_retry->setProperty("role", "primary");
    m_retry->setAutoDefault(false);
    buttons->addWidget(m_retry);
    buttons->addStretch(1);
    // The buttons become children of the dialog here. The key guard below looks for buttons among
    // the dialog's children when it is built, so it has to come after this.
    column->addLayout(buttons);

    connect(m_continue, &QPushButton::clicked, this, &NoScannerDialog::continueWithout);
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // Nothing stops it when the dialog goes, so retry() has to check for that itself.
    connect(m_retry, &QPushButton::clicked, this, [this] { retry(); });

    // Scanning anything while the dialog is up proves a scanner works.
    ScanListenerOptions options;
    options.onScan = [this](const QString& code) { found(std::nullopt, code); };
    new ScanListener(this, container, options);
    // ...and never presses a button on the way (a space inside a code).
    new ScanKeyGuard(this, container);

    refresh();
}

void NoScannerDialog::refresh()
{
    m_messageLabel->setMessage(m_message);
    if (m_factsBox) {
        // The box goes when control is back in the event loop; the pointer is cleared at once so
        // that the next refresh does not touch the old box.
        m_factsBox->deleteLater();
        m_factsBox = nullptr;
    }
    if (m_facts) {
        m_factsBox = new ProblemDetails(*m_facts);
        m_factsBox->setObjectName(QStringLiteral("noScannerFacts"));
        m_factsSlot->addWidget(m_factsBox);
    }
    m_retry->setText(m_checking ? QStringLiteral("Checking...") : QStringLiteral("Retry"));
    m_retry->setIcon(m_checking ? QIcon() : style()->standardIcon(QStyle::SP_BrowserReload));
    m_spinner->setVisible(m_checking);
    m_retry->setEnabled(!m_checking);
    m_continue->setEnabled(!m_checking);
}

// Searches again and either closes the dialog or shows why it stays open. On the paths that close
// it m_checking stays true, so the buttons do not come back to life for a dialog that is on its
// way out.
QCoro::Task<void> NoScannerDialog::retry()
{
    if (m_checking || m_finished) {
        co_return;
    }
    // Lives in the coroutine's own frame, so it can still be asked after the dialog has been
    // deleted during the wait.
    QPointer<NoScannerDialog> self(this);
    m_checking = true;
    // Only the message is cleared. The facts of an earlier try stay on show until this search
    // brings its own.
    m_message.reset();
    refresh();
    std::shared_ptr<ScannerStatusNotifier> search = m_container.read(scannerStatusProvider);
    const ScannerStatus status = co_await search->refresh();
    // The pointer has to be tested first, as the other two conditions read the dialog. m_finished
    // is true here when a barcode was scanned during the search.
    if (!self || m_finished || !isVisible()) {
        co_return; // closed meanwhile: the answer is dropped
    }
    if (const std::optional<ScannerDevice> device = status.active(m_preferredId)) {
        found(device, std::nullopt);
        co_return;
    }
    const QString facts = scannerFacts(status, m_preferredId);
    if (!status.ok) {
        // As the check itself: a till that cannot look for scanners bills on.
        log(m_container, HardwareOutcome::failed, QStringLiteral("Retry: the till could not look for scanners."), facts);
        // Ready although no scanner was seen, so the caller goes on as if one were there.
        finish({true, std::nullopt});
        co_return;
    }
    log(m_container, HardwareOutcome::failed, QStringLiteral("Retry: still no scanner detected."), facts);
    m_facts = facts;
    // Must be false before the refresh() at the end, or the buttons would stay disabled and the
    // spinner would keep turning.
    m_checking = false;
    // Devices can be listed although none counts as active for the preferred id. Their names are
    // then offered: with "A" and "B" the message ends in "A, B."
    if (status.devices.empty()) {
        m_message = QStringLiteral("Still no scanner found. Check the cable, or that the scanner is paired and switched on.");
    } else {
        QStringList names;
        for (const ScannerDevice& d : status.devices) {
            names << d.name;
        }
        m_message = QStringLiteral("Still no scanner found. If yours is one of these, pick it in Settings > Devices, or scan "
                                   "a barcode to test it: ")
            + names.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    refresh();
}

// Closes the dialog as ready, from a search (with a device) or from a scan (with a code). When a
// device is given, the code plays no part.
void NoScannerDialog::found(const std::optional<ScannerDevice>& device, const std::optional<QString>& code)
{
    // A second scan can arrive after the first has settled the result; it must not log or notify
    // again.
    if (m_finished) {
        return;
    }
    QString notice;
    if (device) {
        log(m_container, HardwareOutcome::ok, QStringLiteral("Scanner connected: %1.").arg(device->name),
            device->id + QStringLiteral(", ") + device->connection);
        notice = QStringLiteral("Scanner connected: ") + device->name;
    } else {
        log(m_container, HardwareOutcome::ok, QStringLiteral("Scanner worked: it read \"%1\".").arg(code.value_or(QString())));
        notice = QStringLiteral("Scanner is working");
    }
    // The notice goes over the parent because the dialog itself is closing. Parent and clock are
    // fetched before finish(): closing runs other code, which may delete the dialog, so no member
    // is used after it.
    QPointer<QWidget> over = parentWidget();
    const Clock& clock = *m_container.read(scanKeyboardProvider)->clock;
    // Only a scan hands its code on, so that the caller can use the barcode that proved the
    // scanner.
    finish({true, device ? std::nullopt : code});
    MessageBar::showIn(MessageBar::hostOf(over.data()), notice, clock);
}

// The one button that ends in "not ready", which makes showScannerTestDialog() stop instead of
// opening the test.
void NoScannerDialog::continueWithout()
{
    if (m_finished || m_checking) {
        return;
    }
    log(m_container, HardwareOutcome::cancelled, QStringLiteral("Carried on without a scanner."));
    finish({false, std::nullopt});
}

// The result has to be stored before accept(), since whoever waits for the dialog reads it once it
// closes. Carrying on without a scanner is accepted too: the answer lies in the result, not in the
// dialog's code.
void NoScannerDialog::finish(ScannerCheckResult result)
{
    m_finished = true;
    m_result = std::move(result);
    accept();
}

QCoro::Task<ScannerCheckResult> showNoScannerDialog(
    QWidget* parent, ProviderContainer& container, std::optional<QString> preferredId)
{
    // Takes the result from the dialog's field. If it was closed some other way, finish() never
    // ran and the field still holds its initial value.
    const auto outcome = [](const NoScannerDialog& d) { return d.result(); };
    QCoro::Task<ScannerCheckResult> checking
        = awaitDialog(new NoScannerDialog(container, std::move(preferredId), parent), outcome);
    ScannerCheckResult result = co_await std::move(checking);
    co_return result;
}

} // namespace pos
