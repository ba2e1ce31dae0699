/*
 * Shows a modal dialog that takes test scans and reports, for each one, the product found and the
 * settings that need attention. A scan arrives through the ScanListener at onRead, which stores
 * it, redraws, awaits the product lookup, logs the outcome and redraws again. refresh() derives
 * everything that varies on screen from m_code, m_read, m_looking and m_product, so these must be
 * set before it is called. The lookup can outlast both the dialog and the scan that began it, so
 * onRead checks for each before it touches the screen.
 */
#include "widgets/scanner/scanner_test_dialog.h"

#include "core/providers/provider_container.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/scan_problems.h"
#include "hardware/scanner/scanned_product.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/scanner/scan_key_guard.h"
#include "widgets/scanner/scan_listener.h"
#include "widgets/dialogs/dialog_room.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// Plain text matters because scanned codes and product names are shown here: a code such as "<b>1"
// must appear as it was read, not as markup.
QLabel* textLabel(const QString& name, bool centred = true)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (centred) {
        label->setAlignment(Qt::AlignCenter);
    }
    return label;
}

// One line of the check list: a tick or a warning, the title and a hint.
QWidget* checkLine(bool ok, const QString& title, const std::optional<QString>& hint)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("scannerCheck"));
    line->setProperty("ok", ok);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    auto* icon = new QLabel;
    icon->setPixmap(ok ? tinted(appIcon(AppIcon::check), AppColors::positive(), 20)
                       : tinted(appIcon(AppIcon::alertCircle), AppColors::amber(), 20));
    // Held at the top, so the icon stays beside the title when the texts wrap over several lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = textLabel(QStringLiteral("scannerCheckTitle"), false);
    titleLabel->setText(title);
    AppTextStyles::bodyStrong().applyTo(titleLabel);
    texts->addWidget(titleLabel);
    if (hint) {
        QLabel* hintLabel = textLabel(QStringLiteral("scannerCheckHint"), false);
        hintLabel->setText(*hint);
        AppTextStyles::caption().applyTo(hintLabel);
        texts->addWidget(hintLabel);
    }
    row->addLayout(texts, 1);
    return line;
}

} // namespace

// A code handed over fills m_code but not m_read, so the first refresh shows it with a request to
// scan again instead of a check list. Without one the dialog starts in its waiting state.
ScannerTestDialog::ScannerTestDialog(ProviderContainer& container, std::optional<QString> scanned, QWidget* parent) :
    QDialog(parent), m_container(container), m_code(std::move(scanned))
{
    setObjectName(QStringLiteral("scannerTestDialog"));
    setWindowTitle(QStringLiteral("Test scanner"));
    setModal(true);
    keepInWindow(this);

    auto* column = new QVBoxLayout(this);
    auto* content = new QWidget;
    // The labels wrap, so their height depends on the width; fixing it keeps the dialog from
    // changing width as codes and hints come and go.
    content->setFixedWidth(440);
    auto* inner = bareColumn(content, 10);
    QLabel* title = textLabel(QStringLiteral("scannerTestTitle"), false);
    title->setText(QStringLiteral("Test scanner"));
    AppTextStyles::cardTitle().applyTo(title);
    inner->addWidget(title);

    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("scannerTestIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_icon);
    m_prompt = textLabel(QStringLiteral("scannerTestPrompt"));
    m_prompt->setText(QStringLiteral("Scan a product, ideally one of the shop's own labels."));
    AppTextStyles::muted().applyTo(m_prompt);
    inner->addWidget(m_prompt);
    m_help = textLabel(QStringLiteral("scannerTestHelp"));
    m_help->setText(QStringLiteral(
        "Nothing happens when you scan? If the scanner beeps but nothing appears, it is probably set to \"USB serial\" "
        "(COM port) mode: scan the \"USB keyboard\" (HID) setting barcode in its manual. On a handheld with a built-in "
        "scanner, set its scanner settings to \"keyboard output\"."));
    AppTextStyles::caption().applyTo(m_help);
    inner->addWidget(m_help);
    m_readLabel = textLabel(QStringLiteral("scannerTestRead"));
    m_readLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppTextStyles::bodyStrong().applyTo(m_readLabel);
    inner->addWidget(m_readLabel);
    m_note = textLabel(QStringLiteral("scannerTestNote"));
    AppTextStyles::muted().applyTo(m_note);
    inner->addWidget(m_note);
    // Keeps the place under the note where refresh() puts a newly built check list.
    m_checksSlot = new QVBoxLayout;
    inner->addLayout(m_checksSlot);
    column->addWidget(content);

    // Not a default button: a scanner ends its codes with Enter, which must
    // not close the dialog.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("scannerTestDone"));
    // A button in a QDialog is auto-default unless told otherwise, so clearing the default flag
    // alone would still let Enter press it once it has focus.
    done->setAutoDefault(false);
    done->setDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    column->addLayout(buttons);

    ScanListenerOptions options;
    // The returned task is dropped here; the coroutine runs on by itself.
    options.onRead = [this](const ScanRead& read) { onRead(read); };
    new ScanListener(this, container, options);
    // A space inside a code must not press "Done".
    new ScanKeyGuard(this, container);

    // The waiting icon is a pixmap tinted with the brand colour, so a brand change needs it drawn
    // again.
    followBrand(this, [this](const BrandColors&) { refresh(); });
    refresh();
}

// Takes the scan by value: the listener's reference need not outlive the first suspension, while
// the copy lives in the coroutine.
QCoro::Task<void> ScannerTestDialog::onRead(ScanRead read)
{
    QPointer<ScannerTestDialog> self(this);
    ProviderContainer& container = m_container;
    // Numbers the scans so that a slow lookup can't overwrite a newer one. If scan 1 is still
    // being looked up when scan 2 arrives, m_generation is 2, and scan 1 is logged but leaves the
    // screen alone.
    const quint64 generation = ++m_generation;
    m_code = read.code;
    m_read = read;
    m_looking = true;
    m_product.reset();
    refresh();

    // Held by the coroutine, so the lookup object lives until the await ends.
    std::shared_ptr<ScannedProductLookup> lookup = container.read(scannedProductProvider);
    std::optional<QString> product;
    try {
        product = co_await lookup->find(read.code);
    } catch (...) {
        product.reset(); // a failed lookup counts as no product
    }
    // The pointer is tested first, as the dialog may be deleted by now; one that is closed but not
    // yet deleted is caught by its visibility.
    if (!self || !self->isVisible()) {
        co_return; // closed meanwhile: nothing more is shown or logged
    }

    const std::vector<ScanProblem> problems = scanProblems(read, product);
    QStringList titles;
    for (const ScanProblem& p : problems) {
        titles << p.title;
    }
    // With no problems the log names the product; with two, titled A and B, it reads "A; B".
    const QString outcome = problems.empty() ? product.value_or(QString()) : titles.join(QStringLiteral("; "));
    container.read(hardwareLogProvider)
        ->record(HardwareDevice::scanner, hardware_action::scannerTest,
            problems.empty() ? HardwareOutcome::ok : HardwareOutcome::failed,
            QStringLiteral("Test scan read \"%1\": %2.").arg(read.code, outcome),
            read.detail() + QStringLiteral("\nProduct: ") + product.value_or(QStringLiteral("none on this till")));

    // A newer scan has replaced this one on screen.
    if (generation == m_generation) {
        m_looking = false;
        m_product = product;
        refresh();
        emit readShown();
    }
}

void ScannerTestDialog::refresh()
{
    // During a lookup m_product is empty without meaning that nothing was found, so problems are
    // worked out only once it has ended.
    const std::vector<ScanProblem> problems = (m_read && !m_looking) ? scanProblems(*m_read, m_product) : std::vector<ScanProblem>{};
    QPixmap icon;
    if (!m_code) {
        icon = tinted(appIcon(AppIcon::scan), BrandX::brand(this).primary, 56);
    } else if (problems.empty()) {
        icon = tinted(appIcon(AppIcon::check), AppColors::positive(), 56);
    } else {
        icon = tinted(appIcon(AppIcon::alertCircle), AppColors::amber(), 56);
    }
    m_icon->setPixmap(icon);
    // "good" means no problem is known so far: it also holds during a lookup and for a code handed
    // over at opening.
    m_icon->setProperty("state", !m_code ? "waiting" : problems.empty() ? "good" : "problems");

    m_prompt->setVisible(!m_code);
    m_help->setVisible(!m_code);
    m_readLabel->setVisible(m_code.has_value());
    m_readLabel->setText(QStringLiteral("Read: ") + m_code.value_or(QString()));

    QString note;
    // Only a code given to the constructor leaves m_read empty, since onRead sets both.
    if (m_code && !m_read) {
        note = QStringLiteral("Scan again to check the product and the scanner's settings.");
    } else if (m_looking) {
        note = QStringLiteral("Looking it up…");
    }
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());

    if (m_checks) {
        // The old list goes once control is back in the event loop. Clearing the pointer now means
        // a refresh during a lookup leaves no list behind.
        m_checks->deleteLater();
        m_checks = nullptr;
    }
    if (m_read && !m_looking) {
        m_checks = new QWidget;
        m_checks->setObjectName(QStringLiteral("scannerTestChecks"));
        auto* list = bareColumn(m_checks);
        if (m_product) {
            list->addWidget(checkLine(true, QStringLiteral("Finds: ") + *m_product, std::nullopt));
        }
        // Other endings get no tick here.
        if (m_read->ending == ScanEnding::enter) {
            list->addWidget(checkLine(true, QStringLiteral("Ends each code with Enter"), std::nullopt));
        }
        for (const ScanProblem& p : problems) {
            list->addWidget(checkLine(false, p.title, p.hint));
        }
        // The layout gives the new list its parent, which then owns it.
        m_checksSlot->addWidget(m_checks);
    }
}

QCoro::Task<void> openScannerTestDialog(QWidget* parent, ProviderContainer& container, std::optional<QString> scanned)
{
    QCoro::Task<void> closing = awaitDialog(new ScannerTestDialog(container, std::move(scanned), parent));
    co_await std::move(closing);
}

} // namespace pos
