/*
 * Takes a return or exchange through three stages shown in turn: find the bill, choose what comes
 * back, and read the summary. The choices live in m_form; step buttons and chips change it and
 * then call refresh, which redraws the widgets from it. Lookups, pricing and booking go through
 * the dialog's runner, while the replacement search runs on m_searching. Each booking press fills
 * a ReturnAttempt, and applyAttempt turns that into the summary, an error, or a held m_pending
 * booking that the next press sends unchanged.
 */
#include "pages/billing/new_return_dialog.h"

#include "features/catalog/catalog_providers.h"
#include "features/catalog/catalog_search_index.h"
#include "features/checkout/after_sale_provider.h"
#include "features/returns/replacement_hits.h"
#include "features/returns/return_booking.h"
#include "features/returns/return_taker.h"
#include "models/return_labels.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/option_picker.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/list/filter_chips.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

// What one press of the main button came to; the booking never throws past it.
struct ReturnAttempt {
    // Can be set together with an error, since a ReturnException may carry the booked return as
    // well.
    std::optional<TillReturn> booked;
    QString error;
    std::shared_ptr<const ReturnBooking> resend; // the outcome is unknown
    // Taken from the exception's outcome alone, so it can be true while booked is empty. The
    // dialog then refuses to book again.
    bool bookedForGood = false; // booked, whatever else failed
};

namespace {

// Fixed to English, so month names don't follow the machine's language: the fifth of March 2024
// reads "5 Mar 2024".
QString returnDialogDay(const QDateTime& when)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when.date(), QStringLiteral("d MMM yyyy"));
}

// Failures of find and open, worded by the returns rule.
template <class T>
QCoro::Task<T> wordedForReturns(QCoro::Task<T> task)
{
    // Carries the exception out of the catch block, so the wording and the new throw happen
    // outside the handler. A success leaves by the co_return inside the try and never gets that
    // far.
    std::exception_ptr failure;
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever was thrown becomes a ReturnException built from the message alone; an outcome that
    // the first exception carried is not passed on.
    throw ReturnException(returnErrorMessage(failure));
}

// Prepares and sends, or only sends when pending is given. Without pending the request is
// dereferenced unchecked, so the caller must give one of the two. Failures come back as fields of
// the result, which lets the caller tell a refusal from an unknown outcome.
QCoro::Task<ReturnAttempt> bookOnce(
    std::shared_ptr<ReturnTaker> taker, std::optional<ReturnRequest> request, std::shared_ptr<const ReturnBooking> pending)
{
    ReturnAttempt out;
    std::exception_ptr failure;
    try {
        std::shared_ptr<const ReturnBooking> booking = pending;
        // With a pending booking prepare is skipped, so the very same object is sent again. A
        // fresh prepare would make another booking for goods that may already be booked.
        if (!booking) {
            QCoro::Task<std::shared_ptr<const ReturnBooking>> preparing = taker->prepare(*request);
            booking = co_await std::move(preparing);
        }
        QCoro::Task<TillReturn> sending = taker->send(booking);
        out.booked = co_await std::move(sending);
    } catch (const ReturnException& e) {
        out.error = e.message();
        // Only an unknown outcome leaves something to send again. After a plain refusal this is
        // null, so the choices unlock and the next press builds a new request from the form.
        out.resend = e.outcome() == ReturnException::Outcome::unknown ? e.resend() : nullptr;
        out.bookedForGood = e.outcome() == ReturnException::Outcome::booked;
        out.booked = e.booked();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        out.error = returnErrorMessage(failure);
    }
    co_return out;
}

// Gives the runner a task that ends at once, for the case where the dialog has gone before its
// work starts.
QCoro::Task<void> returnNothing() { co_return; }

// Fills out instead of returning a value, because the primary work is a task without a result and
// its success step reads m_attempt. A problem with the form travels the same way, as an error in
// out, so nothing is sent and applyAttempt shows it like a failed booking.
QCoro::Task<void> runBooking(std::shared_ptr<ReturnTaker> taker, std::optional<ReturnRequest> request,
    std::shared_ptr<const ReturnBooking> pending, std::optional<QString> problem, std::shared_ptr<ReturnAttempt> out)
{
    if (problem) {
        out->error = *problem;
        co_return;
    }
    // The attempt is shared with the dialog, so this write stays valid even if the dialog is
    // destroyed while the booking is under way.
    QCoro::Task<ReturnAttempt> booking = bookOnce(std::move(taker), std::move(request), std::move(pending));
    *out = co_await std::move(booking);
}

QPushButton* returnStepButton(const QString& text, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setFixedSize(32, 32);
    return b;
}

// A label and amount on one line of the totals box.
QWidget* returnTotalsRow(QLabel* label, QLabel* amount)
{
    auto* row = new QWidget;
    auto* layout = bareRow(row);
    layout->addWidget(label, 1);
    layout->addWidget(amount);
    AppTextStyles::body().withSize(14).applyTo(label);
    AppTextStyles::bodyStrong().withSize(14).applyTo(amount);
    return row;
}

// Empties the layout fully, taking item 0 until none is left. Rows must be widgets placed directly
// in it: the widgets of a nested layout would stay behind. They are deleted later and not at once,
// because a click on a row can lead back here, as when a pick's plus button rebuilds the picks.
void clearReturnRows(QVBoxLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
}

} // namespace

// Builds all three stages at once and shows one by hiding the others. m_form is initialised before
// the body runs, which buildBillStage relies on when it reads the starting reason and payment
// method.
NewReturnDialog::NewReturnDialog(ProviderContainer& container, bool exchange, QWidget* parent) :
    AppDialog(ReturnForm::title(false, exchange), QString(), ReturnForm::mainLabel(false, exchange), parent),
    m_container(container),
    m_taker(container.read(returnTakerProvider)),
    m_form(exchange)
{
    setObjectName(QStringLiteral("newReturnDialog"));
    setContentWidth(600);
    primaryButton()->setBusyLabel(QStringLiteral("Saving…"));
    // There is nothing to book before a bill is open, so the button stays hidden until showBill.
    primaryButton()->hide();

    auto* stages = new QWidget;
    auto* column = bareColumn(stages);
    column->addWidget(m_findStage = buildFindStage());
    column->addWidget(m_billStage = buildBillStage());
    column->addWidget(m_summary = buildSummary());
    m_billStage->hide();
    m_summary->hide();
    addContent(stages);

    // The work is started later, so a QPointer guards against a dialog that has gone by then. The
    // second lambda runs on success and reads the attempt that bookTask made for this press.
    setPrimaryWork([self = QPointer<NewReturnDialog>(this)] { return self ? self->bookTask() : returnNothing(); },
        [this] { applyAttempt(*m_attempt); });
    connect(runner(), &ActionRunner::busyChanged, this, [this] { refreshPrimary(); });
    // The index billing searches, built off this thread; a search typed
    // while it loads is run when it comes.
    bindState(this, container, catalogIndexProvider, [this](const AsyncState<std::shared_ptr<const CatalogSearchIndex>>& state) {
        // A state without a value gives a null index, which searchReplacements treats as nothing
        // to search. The bill stage must be built before this binding, because that search reads
        // its text field.
        m_index = state.value.value_or(nullptr);
        searchReplacements();
    });
    m_findField->setFocus();
}

NewReturnDialog::~NewReturnDialog()
{
    // This may hold the last of a replaced catalog.
    if (m_index && m_index->size() > CatalogIndexNotifier::inlineEntries) {
        // A large index is moved to the pool, so that freeing its entries doesn't hold up this
        // thread. A smaller one is freed here with the other members.
        WorkPool::bulk().letGo(std::move(m_index));
    }
}

QWidget* NewReturnDialog::buildFindStage()
{
    auto* stage = new QWidget;
    auto* column = bareColumn(stage, 10);
    auto* prompt = new QLabel(QStringLiteral("Scan or type the bill number, or the customer's mobile number."));
    prompt->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(prompt);
    column->addWidget(prompt);

    auto* row = new QHBoxLayout;
    m_findField = new QLineEdit;
    m_findField->setObjectName(QStringLiteral("returnFindField"));
    m_findField->setPlaceholderText(QStringLiteral("Bill number or mobile"));
    m_findField->setAccessibleName(QStringLiteral("Bill number or mobile"));
    m_findField->addAction(tintedIcon(appIcon(AppIcon::scan), AppColors::secondaryText(), 18), QLineEdit::LeadingPosition);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] {
        // Disabling the Find button doesn't stop the Return key in the field, so this path checks
        // for a running action itself.
        if (!runner()->isBusy()) {
            find();
        }
    });
    m_findButton = new QPushButton(QStringLiteral("Find"));
    m_findButton->setObjectName(QStringLiteral("returnFind"));
    runner()->disableWhileBusy(m_findButton);
    connect(m_findButton, &QPushButton::clicked, this, [this] { find(); });
    row->addWidget(m_findField, 1);
    row->addWidget(m_findButton);
    column->addLayout(row);

    m_hitRows = new QVBoxLayout;
    m_hitRows->setSpacing(6);
    column->addLayout(m_hitRows);
    return stage;
}

// The text is copied into the action, so typing on doesn't alter a lookup under way. A first
// failure leaves the hits of an earlier search in place, as only the success step replaces them.
void NewReturnDialog::find()
{
    setError(QString());
    const auto action = [taker = m_taker, text = m_findField->text()] { return wordedForReturns(taker->lookup(text)); };
    runner()->run(
        action,
        [this](const QList<BillMatch>& hits) {
            m_hits = hits;
            showHits();
            // A single match is opened without a tap. Its row is shown first, so it is still there
            // to press if opening the bill fails.
            if (hits.size() == 1) {
                openHit(hits.first().orderId);
            }
        },
        [this](const UserError& e) { setError(e.message); });
}

void NewReturnDialog::showHits()
{
    clearReturnRows(m_hitRows);
    // Unset hits mean that no search has ended yet, which shows nothing; an empty list means a
    // search found no bill, which is said.
    if (!m_hits) {
        return;
    }
    if (m_hits->isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No bill found."));
        none->setObjectName(QStringLiteral("returnNoBill"));
        AppTextStyles::muted().withSize(14).applyTo(none);
        m_hitRows->addWidget(none);
        return;
    }
    for (qsizetype i = 0; i < m_hits->size(); ++i) {
        const BillMatch& hit = m_hits->at(i);
        QString second
            = returnDialogDay(hit.placedAt) + QStringLiteral(" · ") + hit.customerName.value_or(QStringLiteral("Walk-in"));
        if (hit.branchName) {
            second += QStringLiteral(" · ") + *hit.branchName;
        }
        // A closed return window is only noted here. The row can still be pressed, and the bill
        // stage shows its own line about the window.
        if (!hit.windowOpen) {
            second += QStringLiteral(" · return window closed");
        }
        auto* row
            = new QPushButton(hit.billNumber + QStringLiteral(" · ") + Fmt::minor(hit.totalMinor) + QLatin1Char('\n') + second);
        row->setObjectName(QStringLiteral("returnHit%1").arg(i));
        row->setProperty("role", "listRow");
        row->setIcon(appIcon(AppIcon::chevronRight));
        // Mirrors the button so that its icon, which normally comes before the text, stands at the
        // right end.
        row->setLayoutDirection(Qt::RightToLeft);
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
        runner()->disableWhileBusy(row);
        // The order id is copied, since a later search replaces m_hits while this handler may
        // still exist.
        connect(row, &QPushButton::clicked, this, [this, id = hit.orderId] { openHit(id); });
        m_hitRows->addWidget(row);
    }
}

// On success the form takes the bill and the dialog moves on for good: showBill hides the find
// stage and nothing shows it again. That matters because showBill appends to m_lines and inserts
// the refund chips, and would double them if it ran twice.
void NewReturnDialog::openHit(const QString& orderId)
{
    setError(QString());
    const auto action = [taker = m_taker, orderId] { return wordedForReturns(taker->openBill(orderId)); };
    runner()->run(
        action,
        [this](const ReturnBill& opened) {
            m_form.open(opened);
            showBill();
        },
        [this](const UserError& e) { setError(e.message); });
}

// Makes the widgets that don't depend on the bill; its lines and the refund chips are added by
// showBill. Chips and the reason picker call refresh after changing the form. The text fields only
// store what is typed, and the form is asked for problems when the main button is pressed.
QWidget* NewReturnDialog::buildBillStage()
{
    auto* stage = new QWidget;
    auto* column = bareColumn(stage, 10);

    m_billHeader = new QLabel;
    m_billHeader->setObjectName(QStringLiteral("returnBillHeader"));
    m_billHeader->setWordWrap(true);
    AppTextStyles::bodyStrong().withSize(15).applyTo(m_billHeader);
    column->addWidget(m_billHeader);
    m_windowLine = new QLabel;
    m_windowLine->setObjectName(QStringLiteral("returnWindowLine"));
    m_windowLine->setWordWrap(true);
    column->addWidget(m_windowLine);

    m_mode = new FilterChips(
        {{QStringLiteral("return"), QStringLiteral("Return")}, {QStringLiteral("exchange"), QStringLiteral("Exchange")}},
        QStringLiteral("return"), [this](const FilterChips::Value& v) {
            // Anything but "exchange", an empty selection included, counts as a return.
            m_form.setExchange(v == QStringLiteral("exchange"));
            refresh();
        });
    m_mode->setObjectName(QStringLiteral("returnMode"));
    column->addWidget(m_mode);

    auto* what = new QLabel(QStringLiteral("What is coming back?"));
    AppTextStyles::bodyStrong().withSize(14).applyTo(what);
    column->addWidget(what);
    m_lineRows = new QVBoxLayout;
    m_lineRows->setSpacing(6);
    column->addLayout(m_lineRows);

    std::vector<OptionPicker<QString>::Option> reasons;
    for (const QString& code : reasonCodes()) {
        reasons.emplace_back(code, reasonLabel(code));
    }
    auto* reasonRow = new QHBoxLayout;
    auto* reason = new OptionPicker<QString>(reasons, m_form.reason, [this](const QString& code) {
        m_form.reason = code;
        refresh();
    });
    reason->setObjectName(QStringLiteral("returnReason"));
    reason->setAccessibleName(QStringLiteral("Reason"));
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("returnNote"));
    m_note->setMaxLength(500);
    connect(m_note, &QLineEdit::textChanged, this, [this](const QString& t) { m_form.note = t; });
    reasonRow->addWidget(reason, 1);
    reasonRow->addWidget(m_note, 1);
    column->addLayout(reasonRow);

    // One parent for the title, search field, hits and picks, so refresh can show or hide the
    // whole replacement part with a single call.
    m_replacement = new QWidget;
    auto* replacement = bareColumn(m_replacement);
    auto* replacementTitle = new QLabel(QStringLiteral("Replacement"));
    AppTextStyles::bodyStrong().withSize(14).applyTo(replacementTitle);
    replacement->addWidget(replacementTitle);
    m_replaceSearch = new QLineEdit;
    m_replaceSearch->setObjectName(QStringLiteral("returnReplacementSearch"));
    m_replaceSearch->setPlaceholderText(QStringLiteral("Scan or search a product"));
    // One field serves two ways in: typing searches the loaded index by text, while Return takes
    // the text as a code and asks the taker for it.
    connect(m_replaceSearch, &QLineEdit::textChanged, this, [this] { searchReplacements(); });
    connect(m_replaceSearch, &QLineEdit::returnPressed, this, [this] { addScannedReplacement(); });
    replacement->addWidget(m_replaceSearch);
    m_replaceHits = new QVBoxLayout;
    replacement->addLayout(m_replaceHits);
    m_pickRows = new QVBoxLayout;
    replacement->addLayout(m_pickRows);
    column->addWidget(m_replacement);

    m_refundTitle = new QLabel;
    AppTextStyles::body().withSize(14).applyTo(m_refundTitle);
    column->addWidget(m_refundTitle);

    m_customer = new QWidget;
    auto* customer = bareRow(m_customer);
    auto* mobile = new QLineEdit;
    mobile->setObjectName(QStringLiteral("returnMobile"));
    mobile->setPlaceholderText(QStringLiteral("Customer's mobile"));
    mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(mobile, &QLineEdit::textChanged, this, [this](const QString& t) { m_form.mobile = t; });
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("returnCustomerName"));
    name->setPlaceholderText(QStringLiteral("Name (optional)"));
    connect(name, &QLineEdit::textChanged, this, [this](const QString& t) { m_form.name = t; });
    customer->addWidget(mobile, 1);
    customer->addWidget(name, 1);

    // The totals box.
    auto* totals = new QFrame;
    totals->setObjectName(QStringLiteral("returnTotals"));
    totals->setProperty("role", "filterBox");
    auto* sums = new QVBoxLayout(totals);
    m_returnedValue = new QLabel;
    m_returnedValue->setObjectName(QStringLiteral("returnReturnedValue"));
    sums->addWidget(returnTotalsRow(new QLabel(QStringLiteral("Returned items")), m_returnedValue));
    m_paidOnBill = new QLabel;
    m_paidOnBillRow = returnTotalsRow(new QLabel(QStringLiteral("Paid on the bill (most that can go back)")), m_paidOnBill);
    m_paidOnBillRow->setObjectName(QStringLiteral("returnPaidOnBillRow"));
    sums->addWidget(m_paidOnBillRow);
    m_replacementTotal = new QLabel;
    m_replacementRow = returnTotalsRow(new QLabel(QStringLiteral("Replacement")), m_replacementTotal);
    sums->addWidget(m_replacementRow);
    m_payRow = new QWidget;
    m_payRow->setObjectName(QStringLiteral("returnCustomerPaysRow"));
    auto* pay = bareColumn(m_payRow);
    m_customerPays = new QLabel;
    m_customerPays->setObjectName(QStringLiteral("returnCustomerPays"));
    pay->addWidget(returnTotalsRow(new QLabel(QStringLiteral("Customer pays")), m_customerPays));
    const QList<FilterChips::Option> methods{{QStringLiteral("cash"), QStringLiteral("Cash")},
        {QStringLiteral("card"), QStringLiteral("Card")}, {QStringLiteral("upi"), QStringLiteral("UPI")}};
    m_payMethods = new FilterChips(methods, m_form.payMethod, [this](const FilterChips::Value& v) {
        // A cleared selection falls back to cash, so the form isn't left without a payment method.
        m_form.payMethod = v.value_or(QStringLiteral("cash"));
        refresh();
    });
    m_payMethods->setObjectName(QStringLiteral("returnPayMethod"));
    pay->addWidget(m_payMethods);
    m_cardReference = new QLineEdit;
    m_cardReference->setObjectName(QStringLiteral("returnCardReference"));
    m_cardReference->setPlaceholderText(QStringLiteral("Card machine reference"));
    connect(m_cardReference, &QLineEdit::textChanged, this, [this](const QString& t) { m_form.cardReference = t; });
    pay->addWidget(m_cardReference);
    sums->addWidget(m_payRow);
    m_giveBackLabel = new QLabel;
    m_giveBack = new QLabel;
    m_giveBack->setObjectName(QStringLiteral("returnGiveBack"));
    m_giveBackRow = returnTotalsRow(m_giveBackLabel, m_giveBack);
    m_giveBackRow->setObjectName(QStringLiteral("returnGiveBackRow"));
    // Rows that come and go with each quantity step keep their place: the
    // dialog, centred on its window, would move by half a row under the
    // cashier's next tap.
    for (QWidget* steady : {m_paidOnBillRow, m_giveBackRow}) {
        QSizePolicy policy = steady->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        steady->setSizePolicy(policy);
    }
    // Must come after returnTotalsRow, which puts its own style on the amount; in the other order
    // this size and colour would be lost.
    AppTextStyles::bodyStrong().withSize(15).withColor(AppColors::positive()).applyTo(m_giveBack);
    sums->addWidget(m_giveBackRow);

    // Refund chips are made when the bill is open: store credit hangs on its policy.
    column->addWidget(m_customer);
    column->addWidget(totals);
    return stage;
}

// Fills the bill stage from the bill just opened. The form must already hold it, since it is
// dereferenced at once.
void NewReturnDialog::showBill()
{
    const ReturnBill& bill = *m_form.bill();
    m_findStage->hide();
    m_billStage->show();
    QString header
        = QStringLiteral("Bill %1 · %2 · %3").arg(bill.billNumber, returnDialogDay(bill.placedAt), Fmt::minor(bill.totalMinor));
    if (bill.customerName) {
        header += QStringLiteral(" · ") + *bill.customerName;
    }
    m_billHeader->setText(header);
    const auto [windowText, warning] = ReturnForm::windowLine(bill);
    m_windowLine->setText(windowText);
    (warning ? AppTextStyles::body().withSize(13).withColor(AppColors::negative()) : AppTextStyles::muted().withSize(13))
        .applyTo(m_windowLine);
    m_mode->setVisible(bill.exchangesEnabled);

    for (const BillLine& line : bill.lines) {
        auto* row = new QWidget;
        auto* layout = bareRow(row);
        auto* texts = new QVBoxLayout;
        auto* name = new ElidedLabel(line.name);
        AppTextStyles::bodyStrong().withSize(14).applyTo(name);
        auto* detail = new QLabel(ReturnForm::lineDetail(line));
        AppTextStyles::muted().withSize(12).applyTo(detail);
        texts->addWidget(name);
        texts->addWidget(detail);
        layout->addLayout(texts, 1);
        LineControls controls{line.orderItemId};
        // Such a line gets a note in place of controls. It still goes into m_lines, with its
        // pointers left null, and refresh passes over it by testing qty.
        if (line.serialized || line.returnableQuantity < 1) {
            auto* note = new QLabel(line.serialized ? QStringLiteral("Serial items: return in the portal")
                                                    : QStringLiteral("Nothing left to return"));
            AppTextStyles::muted().withSize(12).applyTo(note);
            layout->addWidget(note);
        } else {
            const QString id = line.orderItemId;
            controls.writeOff = new QCheckBox;
            controls.writeOff->setObjectName(QStringLiteral("returnWriteOff_") + id);
            controls.writeOff->setToolTip(QStringLiteral("Can't be sold again (write off)"));
            controls.writeOff->setAccessibleName(controls.writeOff->toolTip());
            // This handler doesn't call refresh. When refresh itself sets the box, the signal only
            // writes back the value just read from the form, so the two don't call each other in a
            // loop.
            connect(controls.writeOff, &QCheckBox::toggled, this, [this, id](bool on) { m_form.setWrittenOff(id, on); });
            controls.less = returnStepButton(QStringLiteral("−"), QStringLiteral("returnLess_") + id);
            controls.qty = new QLabel;
            controls.qty->setObjectName(QStringLiteral("returnQty_") + id);
            controls.qty->setMinimumWidth(28);
            controls.qty->setAlignment(Qt::AlignCenter);
            controls.more = returnStepButton(QStringLiteral("+"), QStringLiteral("returnMore_") + id);
            // The click changes only the form. The number and the state of both buttons follow in
            // refresh, which asks the form whether the line can still go down or up.
            connect(controls.less, &QPushButton::clicked, this, [this, id] {
                m_form.step(id, -1);
                refresh();
            });
            connect(controls.more, &QPushButton::clicked, this, [this, id] {
                m_form.step(id, 1);
                refresh();
            });
            layout->addWidget(controls.writeOff);
            layout->addWidget(controls.less);
            layout->addWidget(controls.qty);
            layout->addWidget(controls.more);
        }
        m_lines.append(controls);
        m_lineRows->addWidget(row);
    }

    QList<FilterChips::Option> modes{{QStringLiteral("cash"), QStringLiteral("Cash")},
        {QStringLiteral("card"), QStringLiteral("Card")}, {QStringLiteral("upi"), QStringLiteral("UPI")}};
    if (bill.storeCreditEnabled) {
        modes.append({QStringLiteral("store_credit"), QStringLiteral("Store credit")});
    }
    m_refundModes = new FilterChips(modes, m_form.refundMode, [this](const FilterChips::Value& v) {
        m_form.refundMode = v.value_or(QStringLiteral("cash"));
        refresh();
    });
    m_refundModes->setObjectName(QStringLiteral("returnRefundMode"));
    auto* column = static_cast<QVBoxLayout*>(m_billStage->layout());
    // The chips go right behind their title, whose place is looked up, and so ahead of the
    // customer fields and the totals. The cast above relies on the stage's layout being the
    // vertical one made by bareColumn.
    column->insertWidget(column->indexOf(m_refundTitle) + 1, m_refundModes);
    primaryButton()->show();
    refresh();
}

void NewReturnDialog::searchReplacements()
{
    const QString text = m_replaceSearch->text();
    // Without an index, or with too little text, the running search is forgotten before the list
    // is cleared, so a late answer can't fill it again. Only the length test uses the trimmed
    // text; the search gets it as typed.
    if (!m_index || text.trimmed().size() < kReplacementLeastChars) {
        m_searching.forget();
        showReplacementHits({});
        return;
    }
    // The index may be walked to its end: never on this thread.
    const auto search = [index = m_index, text] { return replacementHits(*index, text); };
    // The search holds its own reference to the index, so a new catalog may replace m_index
    // meanwhile without pulling the old one from under it.
    m_searching.run(search, [this](QList<CatalogEntry> hits) { showReplacementHits(hits); });
}

void NewReturnDialog::showReplacementHits(const QList<CatalogEntry>& hits)
{
    clearReturnRows(m_replaceHits);
    for (qsizetype i = 0; i < hits.size(); ++i) {
        // Copied, because the click handler needs the entry long after the list of hits has gone.
        const CatalogEntry entry = hits.at(i);
        auto* row = new QPushButton(entry.name() + QLatin1Char('\n') + ReturnForm::hitDetail(entry) + QStringLiteral("   ")
            + Fmt::minor(entry.priceMinor()));
        row->setObjectName(QStringLiteral("returnReplacementHit%1").arg(i));
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
        connect(row, &QPushButton::clicked, this, [this, entry] {
            m_form.add(entry);
            // Clearing the field fires textChanged, and searchReplacements then removes the hit
            // rows, the pressed one among them. This works inside the row's own click because
            // clearReturnRows puts off the deletion.
            m_replaceSearch->clear();
            showPicks();
            reprice();
        });
        m_replaceHits->addWidget(row);
    }
}

void NewReturnDialog::addScannedReplacement()
{
    const QString code = m_replaceSearch->text().trimmed();
    if (code.isEmpty()) {
        return;
    }
    // Shown until its lookup ends; the next code scanned replaces it.
    m_replaceSearch->selectAll();
    // Queued, so scans are added in the order they came.
    const auto lookup = [taker = m_taker, code] { return wordedForReturns(taker->replacementByCode(code)); };
    runner()->enqueue(
        lookup,
        [this, code](const std::optional<CatalogEntry>& entry) {
            if (!entry) {
                setError(QStringLiteral("No product has the code %1.").arg(code));
                return;
            }
            // Stock is judged on the entry that the lookup just gave, not on one from the search
            // index.
            if (entry->sellable() < 1) {
                setError(QStringLiteral("%1 is out of stock.").arg(entry->name()));
                return;
            }
            setError(QString());
            m_form.add(*entry);
            // Clears the field only if it still shows this code. If B is scanned before the answer
            // for A arrives, the field already holds B, and clearing it would wipe what the
            // cashier is waiting for.
            if (m_replaceSearch->text().trimmed() == code) {
                m_replaceSearch->clear();
            }
            showPicks();
            reprice();
        },
        [this](const UserError& e) { setError(e.message); });
}

// Rebuilds all rows after each change. The buttons address a pick by its position, so rows kept
// from an earlier list could act on the wrong pick once positions shift.
void NewReturnDialog::showPicks()
{
    clearReturnRows(m_pickRows);
    const QList<ReplacementPick>& picks = m_form.picks();
    for (qsizetype i = 0; i < picks.size(); ++i) {
        auto* row = new QWidget;
        auto* layout = bareRow(row);
        auto* name = new ElidedLabel(picks.at(i).entry.name());
        AppTextStyles::body().withSize(14).applyTo(name);
        auto* less = returnStepButton(QStringLiteral("−"), QStringLiteral("returnPickLess%1").arg(i));
        auto* qty = new QLabel(QString::number(picks.at(i).qty));
        qty->setObjectName(QStringLiteral("returnPickQty%1").arg(i));
        auto* more = returnStepButton(QStringLiteral("+"), QStringLiteral("returnPickMore%1").arg(i));
        more->setEnabled(m_form.canMoreOfPick(i));
        connect(less, &QPushButton::clicked, this, [this, i] {
            m_form.lessOfPick(i);
            showPicks();
            reprice();
        });
        connect(more, &QPushButton::clicked, this, [this, i] {
            m_form.moreOfPick(i);
            showPicks();
            reprice();
        });
        layout->addWidget(name, 1);
        layout->addWidget(less);
        layout->addWidget(qty);
        layout->addWidget(more);
        m_pickRows->addWidget(row);
    }
}

// Copies the picks as they stand into the action, so it must be called after the form has changed.
// The totals on screen stay as they were until the answer comes and refresh runs.
void NewReturnDialog::reprice()
{
    const auto action = [taker = m_taker, picks = m_form.picks()] { return taker->priceReplacement(picks); };
    // An answer for picks since changed again never replaces a newer one.
    const int asked = ++m_pricesAsked;
    runner()->start(action, [this, asked](const PricedBill& priced) {
        // With requests 1 and 2 out, an answer to 2 sets m_pricesShown to 2, and the answer to 1
        // arriving later is dropped as 1 < 2. If 1 arrives first it is shown until 2 replaces it.
        if (asked < m_pricesShown) {
            return;
        }
        m_pricesShown = asked;
        m_form.setPriced(priced);
        refresh();
    });
}

// Copies the form's state into the widgets, so a handler changes the form first and calls this
// second. It stops early without a bill, since the code below reads the bill unchecked.
void NewReturnDialog::refresh()
{
    if (!m_form.bill()) {
        return;
    }
    const bool exchange = m_form.exchange();
    setTitle(ReturnForm::title(false, exchange));
    m_mode->setSelected(exchange ? QStringLiteral("exchange") : QStringLiteral("return"));
    for (const LineControls& c : m_lines) {
        if (!c.qty) {
            continue;
        }
        const qint64 qty = m_form.quantity(c.id);
        c.qty->setText(QString::number(qty));
        c.less->setEnabled(m_form.canLess(c.id));
        c.more->setEnabled(m_form.canMore(c.id));
        // With a quantity of 0 nothing comes back that could be written off, so the box is hidden.
        // Its tick is still taken from the form.
        c.writeOff->setVisible(qty > 0);
        c.writeOff->setChecked(m_form.writtenOff(c.id));
    }
    m_note->setPlaceholderText(
        m_form.reason == QLatin1String("other") ? QStringLiteral("Note (required)") : QStringLiteral("Note (optional)"));
    m_replacement->setVisible(exchange);
    m_refundTitle->setText(
        exchange ? QStringLiteral("If the replacement costs less, refund the rest by") : QStringLiteral("Refund by"));
    m_customer->setVisible(m_form.needsCustomer());
    m_refundModes->setSelected(m_form.refundMode);
    m_payMethods->setSelected(m_form.payMethod);

    m_returnedValue->setText(Fmt::minor(m_form.value()));
    // Shown when the credit falls short of the goods' value, for example a credit of 30000 paise
    // against goods worth 50000. It tells the cashier why less goes back than the goods were
    // worth.
    m_paidOnBillRow->setVisible(m_form.credit() < m_form.value());
    m_paidOnBill->setText(Fmt::minor(m_form.bill()->refundableMinor));
    m_replacementRow->setVisible(exchange);
    m_replacementTotal->setText(Fmt::minor(m_form.replacementTotal()));
    m_payRow->setVisible(m_form.due() > 0);
    m_customerPays->setText(Fmt::minor(m_form.due()));
    AppTextStyles::bodyStrong().withSize(15).withColor(BrandX::brand(this).primary).applyTo(m_customerPays);
    // The field shows for every method other than cash, so for UPI as well as for card.
    m_cardReference->setVisible(m_form.payMethod != QLatin1String("cash"));
    // This row keeps its space while hidden, unlike the payment row above, which takes its space
    // away with it.
    m_giveBackRow->setVisible(m_form.refund() > 0);
    m_giveBackLabel->setText(ReturnForm::giveBackLabel(m_form.refundMode));
    m_giveBack->setText(Fmt::minor(m_form.refund()));
    refreshPrimary();
}

// Settles the main button, the cancel label and whether the choices can be changed. It runs at the
// end of refresh, on each change of the runner's busy state and after each attempt, as all three
// bear on the result.
void NewReturnDialog::refreshPrimary()
{
    // Once booked, the main button belongs to showSummary. Without this stop, a later busy change
    // would put the booking label back over "Done".
    if (m_booked || !m_form.bill()) {
        return;
    }
    primaryButton()->setLabel(ReturnForm::mainLabel(false, m_form.exchange()));
    // A booking in flight or of unknown outcome is sent again as it was;
    // its choices stay as sent.
    m_billStage->setEnabled(!runner()->isBusy() && !m_pending && !m_bookedForGood);
    // Leaving doesn't undo a booking that may already have arrived, so the button then says
    // "Close" and not "Cancel".
    setCancelLabel(m_pending ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    // A pending booking may be sent whatever the form says, because it isn't built from the form
    // again. Otherwise the form must allow it and nothing may be booked for good.
    const bool ready = m_pending || (m_form.canBook() && !m_bookedForGood);
    primaryButton()->setEnabled(!runner()->isBusy() && ready);
}

// This is a plain function, not a coroutine, so everything it needs from the form is read before
// it returns. The coroutine it starts gets only copies and shared pointers, and can finish without
// the dialog.
QCoro::Task<void> NewReturnDialog::bookTask()
{
    // A new attempt for each press, so an error or booking left from an earlier one can't be taken
    // for this one's.
    m_attempt = std::make_shared<ReturnAttempt>();
    std::optional<QString> problem;
    std::optional<ReturnRequest> request;
    // Exactly one of three things goes on from here: the pending booking, a problem to show, or a
    // new request. The request is built only once the form reports no problem.
    if (!m_pending) {
        problem = m_form.problem();
        if (!problem) {
            request = m_form.request();
        }
    }
    return runBooking(m_taker, std::move(request), m_pending, problem, m_attempt);
}

// Runs after each attempt that ended, including one stopped by a problem in the form. The state is
// stored before refreshPrimary is called, since that decides from these members what the cashier
// may do next.
void NewReturnDialog::applyAttempt(const ReturnAttempt& attempt)
{
    // Overwritten each time, by null too: a second send that gets a clear answer ends the pending
    // state and the button no longer resends.
    m_pending = attempt.resend;
    // Once true it stays true, so no later attempt can open the form for booking again.
    m_bookedForGood = m_bookedForGood || attempt.bookedForGood;
    // A booked return can come with an error, so the summary isn't an alternative to it: the error
    // is set afterwards, below the branch.
    if (attempt.booked) {
        m_booked = attempt.booked;
        showSummary();
    }
    setError(attempt.error);
    refreshPrimary();
}

void NewReturnDialog::reject()
{
    // The question is asked only when a booking of unknown outcome is held and nothing is running.
    // In the other cases, a busy dialog included, the base class handles the request.
    if (!m_pending || isBusy()) {
        AppDialog::reject();
        return;
    }
    // The till keeps the booking, so it is said before the dialog goes.
    const QString what = m_pending->exchange() ? QStringLiteral("exchange") : QStringLiteral("return");
    askBeforeClosing(QStringLiteral("Close without the office's answer?"),
        QStringLiteral("The office may already have this %1. The till keeps it and finishes it at the next "
                       "sync, with the same reference, so it is recorded once.")
            .arg(what),
        [this] { closeLeavingKept(); });
}

void NewReturnDialog::closeLeavingKept()
{
    // Let go first: the sync leaves alone a booking a screen still holds.
    m_pending.reset();
    AppDialog::reject();
    const std::shared_ptr<AfterSale> syncSoon = m_container.read(afterSaleProvider);
    (*syncSoon)();
}

// Makes the labels without text, since their words come from the booked return and are set by
// showSummary.
QWidget* NewReturnDialog::buildSummary()
{
    auto* stage = new QWidget;
    auto* column = bareColumn(stage);
    m_summaryBooked = new QLabel;
    m_summaryBooked->setObjectName(QStringLiteral("returnSummaryBooked"));
    m_summaryBooked->setWordWrap(true);
    AppTextStyles::body().withSize(14).applyTo(m_summaryBooked);
    m_summaryRefund = new QLabel;
    m_summaryRefund->setObjectName(QStringLiteral("returnSummaryRefund"));
    m_summaryRefund->setWordWrap(true);
    AppTextStyles::bodyStrong().withSize(18).withColor(AppColors::positive()).applyTo(m_summaryRefund);
    m_summaryExchange = new QLabel;
    m_summaryExchange->setObjectName(QStringLiteral("returnSummaryExchange"));
    m_summaryExchange->setWordWrap(true);
    AppTextStyles::body().withSize(14).applyTo(m_summaryExchange);
    column->addWidget(m_summaryBooked);
    column->addWidget(m_summaryRefund);
    column->addWidget(m_summaryExchange);
    return stage;
}

// The last stage: it hides the other two and turns the main button into "Done". m_booked must be
// set before the call, as it is dereferenced at once.
void NewReturnDialog::showSummary()
{
    const TillReturn& r = *m_booked;
    m_findStage->hide();
    m_billStage->hide();
    m_summary->show();
    setTitle(ReturnForm::title(true, false));
    m_summaryBooked->setText(QStringLiteral("%1 is booked. Stock and the credit note are updated.").arg(r.returnNumber));
    // With nothing to hand back the line is hidden, as for an exchange whose replacement uses up
    // the whole credit.
    m_summaryRefund->setVisible(r.refundMinor > 0);
    m_summaryRefund->setText(
        QStringLiteral("Give the customer %1 (%2).").arg(Fmt::minor(r.refundMinor), refundModeLabel(r.refundMode).toLower()));
    m_summaryExchange->setVisible(r.exchangeOrderNumber.has_value());
    // The text is set even when the label is hidden, so the missing number of a plain return needs
    // a fallback; reading it directly would throw or be undefined.
    m_summaryExchange->setText(QStringLiteral("Replacement bill %1 is booked.").arg(r.exchangeOrderNumber.value_or(QString())));
    // Nothing is left to cancel after the booking, so one button remains.
    cancelButton()->hide();
    primaryButton()->setLabel(QStringLiteral("Done"));
    primaryButton()->setEnabled(true);
    // Takes the booking work off the button, so that pressing "Done" can't start another booking.
    setPrimaryWork({});
    // Comes last, when the visible stage and its texts are settled, because these decide how much
    // room the dialog needs.
    fitToRoom();
}

QCoro::Task<std::optional<TillReturn>> showNewReturnDialog(QWidget* parent, ProviderContainer& container, bool exchange)
{
    auto* dialog = new NewReturnDialog(container, exchange, parent);
    // Names what is taken from the dialog as the result: the booked return, or none if nothing was
    // booked.
    const auto booked = [](const NewReturnDialog& d) { return d.booked(); };
    QCoro::Task<std::optional<TillReturn>> booking = awaitDialog(dialog, booked);
    std::optional<TillReturn> out = co_await std::move(booking);
    co_return out;
}

} // namespace pos
