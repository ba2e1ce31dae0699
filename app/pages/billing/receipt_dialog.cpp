/*
 * Builds the receipt window for a finished sale or a reprint and drives it from three sources: the
 * bill that start() builds, the watched printer setup, and the state of the print flow. The
 * constructor lays out the widgets, subscribes to setup and flow, then launches start(), which
 * awaits the bill and, after a sale, hands it to the flow. Changes land in members first and
 * refresh() then redraws from them, so the display code holds no state of its own beyond the
 * detail text last shown. Two coroutines at the end open the window, one for a new sale and one
 * that first looks up a bill by number.
 */
#include "pages/billing/receipt_dialog.h"

#include "core/providers/notifier.h"
#include "features/navigation/settings_section.h"
#include "features/receipts/receipt_layout.h"
#include "features/sales/bill_lookup.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "pages/billing/receipt_dialog_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/binding.h"
#include "widgets/dialogs/dialog_room.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/controls/message_bar.h"
#include "widgets/dialogs/problem_details.h"
#include "widgets/cards/receipt_paper_preview.h"

#include <QCoroSignal>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace pos {

namespace {

// Writes a colour in style sheet form with its alpha as a fraction, which QColor::name() would
// drop by default. Pure red at alpha 0.08 becomes about "rgba(255, 0, 0, 0.08)".
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

} // namespace

ReceiptDialog::ReceiptDialog(
    ProviderContainer& container, SavedSale sale, std::optional<qint64> cashTenderedMinor, bool reprint, QWidget* parent) :
    QDialog(parent),
    m_container(container),
    m_sale(std::move(sale)),
    m_cashTenderedMinor(cashTenderedMinor),
    m_reprint(reprint),
    m_flow(new ReceiptPrintFlow(container, reprint, this))
{
    setObjectName(QStringLiteral("receiptDialog"));
    setWindowTitle(receiptDialogTitle(m_sale, m_reprint));
    setModal(true);
    keepInWindow(this);

    auto* content = new QWidget;
    // This width and the 20 pixel side margins of the outer layout reappear in the resize() below
    // as 460 + 40, plus room for the vertical scroll bar. Change them together: horizontal
    // scrolling is off, so content wider than the view would be cut.
    content->setFixedWidth(460);
    auto* column = bareColumn(content, 12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("receiptTitleIcon"));
    icon->setPixmap(m_reprint ? tinted(appIcon(AppIcon::receipt), AppColors::secondaryText(), 24)
                              : tinted(appIcon(AppIcon::check), AppColors::positive(), 24));
    titleRow->addWidget(icon);
    auto* title = new QLabel(receiptDialogTitle(m_sale, m_reprint));
    title->setObjectName(QStringLiteral("receiptTitle"));
    AppTextStyles::cardTitle().withSize(18).applyTo(title);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    m_change = new QLabel;
    m_change->setObjectName(QStringLiteral("receiptChange"));
    m_change->setAlignment(Qt::AlignCenter);
    AppTextStyles::bodyStrong().withSize(16).withColor(AppColors::text()).applyTo(m_change);
    m_change->hide();
    column->addWidget(m_change);

    m_banner = new QFrame;
    m_banner->setObjectName(QStringLiteral("receiptBanner"));
    m_bannerColumn = new QVBoxLayout(m_banner);
    m_bannerColumn->setContentsMargins(12, 10, 12, 10);
    m_bannerColumn->setSpacing(8);
    auto* bannerRow = new QHBoxLayout;
    bannerRow->setSpacing(8);
    m_bannerRing = new QProgressBar;
    m_bannerRing->setObjectName(QStringLiteral("receiptBannerBusy"));
    // An empty range turns a QProgressBar into an endless busy indicator; the loading bar below
    // uses the same trick.
    m_bannerRing->setRange(0, 0);
    m_bannerRing->setTextVisible(false);
    m_bannerRing->setFixedSize(18, 18);
    bannerRow->addWidget(m_bannerRing, 0, Qt::AlignTop);
    m_bannerIcon = new QLabel;
    m_bannerIcon->setObjectName(QStringLiteral("receiptBannerIcon"));
    bannerRow->addWidget(m_bannerIcon, 0, Qt::AlignTop);
    m_bannerMessage = new QLabel;
    m_bannerMessage->setObjectName(QStringLiteral("receiptBannerMessage"));
    m_bannerMessage->setWordWrap(true);
    // Keeps QLabel from guessing rich text, so a message containing angle brackets is shown as
    // written.
    m_bannerMessage->setTextFormat(Qt::PlainText);
    bannerRow->addWidget(m_bannerMessage, 1);
    m_bannerColumn->addLayout(bannerRow);
    column->addWidget(m_banner);

    m_loading = new QProgressBar;
    m_loading->setObjectName(QStringLiteral("receiptLoading"));
    m_loading->setRange(0, 0);
    m_loading->setTextVisible(false);
    m_loading->setFixedSize(160, 4);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_preview = new ReceiptPaperPreview;
    m_preview->setObjectName(QStringLiteral("receiptPreview"));
    m_preview->hide();
    column->addWidget(m_preview);
    // Takes up spare height below the bill so the rows above stay packed at the top.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);

    auto* buttons = new QDialogButtonBox;
    m_setUp = buttons->addButton(QStringLiteral("Set up printer"), QDialogButtonBox::ActionRole);
    m_setUp->setObjectName(QStringLiteral("receiptSetUpPrinter"));
    connect(m_setUp, &QPushButton::clicked, this, &ReceiptDialog::setUpPrinter);
    m_print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("receiptPrint"));
    m_print->setIcon(tintedIcon(appIcon(AppIcon::receipt), AppColors::text(), 18));
    // The Print button never asks for the drawer.
    connect(m_print, &QPushButton::clicked, this, &ReceiptDialog::print);
    auto* done
        = buttons->addButton(m_reprint ? QStringLiteral("Close") : QStringLiteral("New bill"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("receiptClose"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Push buttons in a QDialog are auto-default, which lets Enter press whichever one has the
    // focus. Turning that off keeps a stray Enter from printing just because Print was clicked
    // last.
    for (QPushButton* b : {m_setUp, m_print, done}) {
        b->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // A low till screen gets a shorter dialog whose bill scrolls inside it.
    resize(460 + 40 + scroll->verticalScrollBar()->sizeHint().width(), fittedDialogHeight(720, dialogRoomHeight(parent)));

    // Bound only now because refresh() touches nearly all the widgets made above. While the setup
    // has no value, a default-constructed one stands in, so m_setup can be read at any time.
    bindState(this, m_container, receiptPrinterSetupProvider, [this](const AsyncState<ReceiptPrinterSetup>& s) {
        m_setup = s.value ? *s.value : ReceiptPrinterSetup{};
        refresh();
    });
    // The flow reports progress through changed, which redraws banner and buttons, while
    // attemptDone is passed on as this dialog's own signal.
    connect(m_flow, &Notifier::changed, this, &ReceiptDialog::refresh);
    connect(m_flow, &ReceiptPrintFlow::attemptDone, this, &ReceiptDialog::printDone);
    refresh();
    // Must stay last: a QCoro task runs at once up to its first suspension, so part of start()
    // executes inside this constructor and may already call refresh().
    start(this);
}

bool ReceiptDialog::isBusy() const { return m_flow->state().busy; }

bool ReceiptDialog::printedOnce() const { return m_flow->state().printedOnce; }

// Static and given a QPointer because the dialog can be closed and destroyed while the bill is
// being built or printed. A member coroutine would resume on a dangling this.
QCoro::Task<void> ReceiptDialog::start(QPointer<ReceiptDialog> self)
{
    // What the build needs is copied into the coroutine's frame before the first wait, so nothing
    // is read through self while the dialog may be gone.
    ProviderContainer& container = self->m_container;
    const ReceiptBuilder build = *container.read(receiptBuilderProvider);
    const SavedSale sale = self->m_sale;
    const std::optional<qint64> cash = self->m_cashTenderedMinor;
    const bool reprint = self->m_reprint;
    std::optional<ReceiptDoc> doc;
    std::optional<UserFacingException> unbuilt;
    try {
        // A reprint's sale is read back from the database, which no longer
        // knows the account's credit days: its bill states no due date.
        QCoro::Task<ReceiptDoc> building = build(sale, {.cashTenderedMinor = cash, .rebuilt = reprint});
        doc = co_await std::move(building);
    } catch (const UserFacingException& e) {
        // Only kept here; the banner has to wait until the check below has shown that the dialog
        // still exists.
        unbuilt = e;
    } catch (const std::exception&) {
        // Without a bill the ring stays and Print stays off; Close still closes.
        doc.reset();
    }
    if (!self) {
        co_return;
    }
    // Startup also counts as over when there is no bill, so whoever waits for startDone is not
    // left hanging. m_doc stays empty, which keeps Print disabled.
    if (!doc) {
        if (unbuilt) {
            self->showBanner(unbuilt->message(), unbuilt->detail(), false);
        }
        self->finishStart();
        co_return;
    }
    self->m_doc = doc;
    // Shows the bill before the flow starts, so the preview is already up while the printer works.
    self->refresh();
    // A reprint ends here, before afterSale(), so it prints only when the button is pressed.
    if (reprint) {
        self->finishStart();
        co_return;
    }

    // Uses the local copy of the bill rather than m_doc, since the local lives in this coroutine's
    // frame across the wait.
    QCoro::Task<void> starting = self->m_flow->afterSale(*doc);
    co_await std::move(starting);
    if (self) {
        self->finishStart();
    }
}

void ReceiptDialog::print()
{
    // The Print button never asks for the drawer.
    if (m_doc) {
        m_flow->print(*m_doc);
    }
}

void ReceiptDialog::finishStart()
{
    // Set before the signal so that a slot asking hasStarted() already gets true.
    m_started = true;
    emit startDone();
}

// Stores a build failure in m_unbuilt, which refreshBanner() prefers over the flow's state. An
// empty detail is stored as none, so both mean that no details are shown.
void ReceiptDialog::showBanner(const QString& message, const std::optional<QString>& detail, bool ok)
{
    m_unbuilt = ReceiptPrintState{.message = message, .detail = detail && !detail->isEmpty() ? detail : std::nullopt, .ok = ok};
    refresh();
}

void ReceiptDialog::setUpPrinter()
{
    // The reference is taken before reject() so that nothing after the close reads a member of
    // this dialog.
    ProviderContainer& container = m_container;
    reject();
    openSettingsSection(container, SettingsSection::devices);
}

// Redraws the window from m_doc, m_setup and the flow's state. It can be called repeatedly and in
// any state, including before the bill exists, when the change line and preview are hidden.
void ReceiptDialog::refresh()
{
    const std::optional<QString> change = m_doc ? receiptChangeLine(*m_doc, m_reprint) : std::nullopt;
    m_change->setText(change.value_or(QString()));
    m_change->setVisible(change.has_value());

    refreshBanner();

    m_loading->setVisible(!m_doc);
    m_preview->setVisible(m_doc.has_value());
    if (m_doc) {
        // The same width goes to the layout and to the preview, so lines are broken for the width
        // they are drawn at. Both are redone on each refresh because a new setup can alter paper
        // or barcode.
        const int width = receiptPreviewWidth(m_setup);
        m_preview->setItems(receiptLayout(*m_doc, m_setup.printBarcode, width), width);
    }

    m_setUp->setVisible(!m_setup.saved);
    m_print->setText(receiptPrintButtonText(m_reprint, printedOnce()));
    // Needs a bill and an idle flow, so a second press cannot start another print while one is
    // running.
    m_print->setEnabled(m_doc.has_value() && !isBusy());
}

// Picks the state to show, asks receiptBannerView() for the wording and paints it. A build failure
// sets the last argument to false, so with no printer saved the banner gives the no-printer note
// instead of that failure.
void ReceiptDialog::refreshBanner()
{
    // Without a bill nothing prints, so only the build's failure can speak.
    const std::optional<ReceiptBannerView> view
        = receiptBannerView(m_setup.saved, m_unbuilt.value_or(m_flow->state()), !m_unbuilt.has_value());
    if (!view) {
        m_banner->hide();
        return;
    }
    const QString message = view->message;
    const bool busy = view->busy;
    const bool ok = view->ok;
    const std::optional<QString> detail = view->detail;
    // Busy is tested before ok, so a running attempt is grey and not red even though it has not
    // succeeded yet.
    const QColor color = busy ? AppColors::secondaryText() : ok ? AppColors::positive() : AppColors::negative();

    // The selector names this one frame, so the tint and rounded corners do not spread to the
    // labels inside it.
    m_banner->setStyleSheet(QStringLiteral("QFrame#receiptBanner { background: %1; border-radius: 8px; }")
                                .arg(rgba(AppColors::withAlpha(color, 0.08))));
    m_bannerRing->setVisible(busy);
    m_bannerIcon->setVisible(!busy);
    if (!busy) {
        m_bannerIcon->setPixmap(ok ? tinted(appIcon(AppIcon::receipt), color, 18)
                                   : tinted(style()->standardIcon(QStyle::SP_MessageBoxCritical), color, 18));
    }
    m_bannerMessage->setText(message);
    AppTextStyles::body().withSize(14).withColor(color).applyTo(m_bannerMessage);

    const QString shownDetail = detail.value_or(QString());
    // The details are rebuilt only when their text changes; otherwise each refresh would throw
    // away the widget the user may be reading. Deleting it also takes it out of the layout, and
    // deleting null does nothing.
    if (shownDetail != m_shownDetail) {
        delete m_details;
        m_details = nullptr;
        m_shownDetail = shownDetail;
        if (!shownDetail.isEmpty()) {
            m_details = new QWidget;
            m_details->setObjectName(QStringLiteral("receiptBannerDetails"));
            auto* fold = bareColumn(m_details, 6);
            auto* problem = new ProblemDetails(shownDetail);
            problem->setObjectName(QStringLiteral("receiptBannerDetail"));
            fold->addWidget(problem);
            auto* log = new QLabel(receipt_dialog_text::deviceLog);
            log->setObjectName(QStringLiteral("receiptBannerLog"));
            AppTextStyles::muted().withSize(12).applyTo(log);
            fold->addWidget(log);
            m_bannerColumn->addWidget(m_details);
            // A layout shows a new child only on the next turn of the loop;
            // the banner is shown whole, now.
            m_details->show();
        }
    }
    m_banner->show();
}

// The sale is taken by value because a coroutine's frame keeps value parameters but would only
// hold a reference to the caller's object.
QCoro::Task<void> showReceiptDialog(
    QWidget* parent, ProviderContainer& container, SavedSale sale, std::optional<qint64> cashTenderedMinor)
{
    QCoro::Task<void> closing = awaitDialog(new ReceiptDialog(container, std::move(sale), cashTenderedMinor, false, parent));
    co_await std::move(closing);
}

QCoro::Task<void> showBillReprint(QWidget* context, ProviderContainer& container, QString invoiceNumber)
{
    // Both pointers are taken before the lookup, as the context or its window can be destroyed
    // while it runs. They turn null then, and the checks after the wait rely on that.
    const QPointer<QWidget> host = MessageBar::hostOf(context);
    const QPointer<QWidget> mounted = context;
    QCoro::Task<std::optional<SavedSale>> finding = billByNumber(container, invoiceNumber);
    const std::optional<SavedSale> sale = co_await std::move(finding);
    if (!mounted) {
        co_return;
    }
    if (!sale) {
        if (host) {
            MessageBar::showIn(host, QStringLiteral("Bill ") + invoiceNumber + QStringLiteral(" is not on this till."));
        }
        co_return;
    }
    // No cash amount is passed, and the reprint flag keeps the change line and automatic printing
    // off.
    auto* dialog = new ReceiptDialog(container, *sale, std::nullopt, true, mounted);
    // A click outside closes a reprint.
    dialog->setWindowFlags(Qt::Popup);
    // Undoes the constructor's setModal(true), leaving the popup to close itself on an outside
    // click.
    dialog->setModal(false);
    QCoro::Task<void> closing = awaitDialog(dialog);
    co_await std::move(closing);
}

} // namespace pos
