/*
 * Collects what goes out and what is paid now for one sales order, and posts it as a handover.
 * Every edit runs refresh, which prices the entry again and decides which buttons can be pressed.
 * A press runs startHandover, which reads the dialog once and gives the request to a free
 * coroutine; that writes the result into a shared Attempt. handedOver then reads the Attempt and
 * either turns the dialog into its done view or shows the stale alert and closes.
 */
#include "pages/sales_orders/handover_dialog.h"

#include "core/api/backend_api.h"
#include "core/providers/provider_container.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "utils/user_facing_exception.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/count_line.h"
#include "widgets/form/form_field.h"
#include "widgets/form/method_dropdown.h"
#include "widgets/form/money_field.h"
#include "widgets/seams/action_runner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kHandoverWidth = 520;

// The co_return after the throw is what makes this a coroutine. The exception therefore travels
// inside the task and reaches whoever awaits it, instead of leaving startHandover at the call.
QCoro::Task<void> refuseHandover(QString sentence)
{
    throw UserFacingException(sentence);
    co_return;
}

// Finishes without recording anything, so handedOver finds neither an answer nor the stale mark
// and leaves the dialog as it is.
QCoro::Task<void> leaveHandover() { co_return; }

// A free coroutine whose parameters are copied or moved into its own frame, so it can go on after
// the dialog is gone. The container is held by plain pointer and has to outlive the request.
QCoro::Task<void> sendHandover(
    ProviderContainer* container, KeyedBoSend send, Json body, std::function<void(std::optional<Json>, bool)> record)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> sending = send.send(*container, std::move(body));
        Json answer = co_await std::move(sending);
        // Booked, even when the answer could not be read (null).
        record(std::move(answer), false);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A stale order ends the task normally, with the mark recorded, so that handedOver runs and
    // can show the alert. Other failures are thrown on as a sentence for the user.
    if (HandoverForm::isStale(failure)) {
        // Sent from a view the order has moved past, this body can never be
        // booked (the send ends it unbooked): the order is read again and
        // handed over from what it is now.
        record(std::nullopt, true);
        co_return;
    }
    // An unknown outcome is said by the dialog, naming its button.
    throw UserFacingException(HandoverForm::failureMessage(failure));
}

QCoro::Task<void> showStaleAlert(QPointer<QWidget> over)
{
    // The dialog may have been destroyed before the alert opens; with nothing to open over, the
    // task simply ends.
    if (!over) {
        co_return;
    }
    auto* alert = new AppDialog(QString(), HandoverForm::staleMessage(), QStringLiteral("OK"), over);
    alert->setObjectName(QStringLiteral("handoverStale"));
    alert->cancelButton()->hide();
    QCoro::Task<void> closing = awaitDialog(alert);
    co_await std::move(closing);
}

} // namespace

// m_form is built with a fixed false and serves for the order, its lines and the pricing. Whether
// the customer may owe is asked afresh through mayOwe(), and the answer goes into a temporary
// HandoverForm wherever it counts.
HandoverDialog::HandoverDialog(ProviderContainer& container, SalesOrderDetail order, QWidget* parent) :
    OfficeWriteDialog(container,
        KeyedBoSend(
            "POST", QStringLiteral("/sales-orders/") + BackendApi::pathSegment(order.row.id) + QStringLiteral("/dispatch")),
        QStringLiteral("Hand over ") + order.row.number, QString(), QStringLiteral("Hand over and invoice"), parent),
    m_container(container),
    m_form(order, false),
    m_alerting(new ActionRunner(this))
{
    setObjectName(QStringLiteral("handoverDialog"));
    setContentWidth(kHandoverWidth);
    primaryButton()->setObjectName(QStringLiteral("confirm-hand-over"));
    primaryButton()->setBusyLabel(QStringLiteral("Booking…"));

    // All input sits in this one widget, so showDone can take it away with a single hide.
    m_input = new QWidget;
    m_input->setObjectName(QStringLiteral("handoverInput"));
    auto* column = bareColumn(m_input, 10);

    auto* customer = new QLabel(m_form.order().row.legalName);
    customer->setObjectName(QStringLiteral("handoverCustomer"));
    // The name is data, so characters that look like markup must appear as they are.
    customer->setTextFormat(Qt::PlainText);
    customer->setWordWrap(true);
    AppTextStyles::bodyStrong().withSize(15).applyTo(customer);
    column->addWidget(customer);

    for (const SalesOrderItem& line : m_form.lines()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        QLabel* name = countLineName(line.name, HandoverForm::toGo(line));
        QLineEdit* quantity = countBox(QStringLiteral("qty-") + line.id, HandoverForm::startingQuantity(line));
        AppTextStyles::body().withSize(14).applyTo(quantity);
        connect(quantity, &QLineEdit::textChanged, this, &HandoverDialog::refresh);
        // Boxes are added in the order of m_form.lines(), and entry() reads them back in that
        // order. The quantities carry no line id, so a box left out or moved would put a number on
        // the wrong line.
        m_quantities.append(quantity);
        row->addWidget(name, 1);
        row->addWidget(quantity, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setProperty("role", "divider");
    column->addWidget(rule);

    auto* totalRow = new QHBoxLayout;
    auto* totalLabel = new QLabel(QStringLiteral("Invoice total"));
    AppTextStyles::bodyStrong().withSize(15).applyTo(totalLabel);
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("handoverTotal"));
    AppTextStyles::figure().withSize(22).applyTo(m_total);
    totalRow->addWidget(totalLabel, 1);
    totalRow->addWidget(m_total, 0, Qt::AlignRight);
    column->addLayout(totalRow);

    m_gst = new QLabel;
    m_gst->setObjectName(QStringLiteral("handoverGst"));
    AppTextStyles::muted().withSize(13).applyTo(m_gst);
    column->addWidget(m_gst);

    auto* payment = new QHBoxLayout;
    payment->setSpacing(10);
    m_methodPicker = new MethodDropdown(m_method,
        {{QStringLiteral("cash"), QStringLiteral("Cash")}, {QStringLiteral("card"), QStringLiteral("Card")},
            {QStringLiteral("upi"), QStringLiteral("UPI")}},
        [this](const QString& code) {
            // An empty code falls back to cash, so m_method is never left empty. The picker is
            // then set from m_method, which keeps what it shows equal to what will be sent.
            m_method = code.isEmpty() ? QStringLiteral("cash") : code;
            m_methodPicker->setValue(m_method);
            refresh();
        });
    m_methodPicker->setFixedWidth(110);
    m_paidNow = new MoneyField;
    m_paidNow->setObjectName(QStringLiteral("paid-now"));
    connect(m_paidNow, &QLineEdit::textChanged, this, &HandoverDialog::refresh);
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("handoverReference"));
    AppTextStyles::body().withSize(14).applyTo(m_reference);
    m_referenceField = new FormField(labelled(QStringLiteral("Reference")), m_reference);
    payment->addWidget(m_methodPicker, 0, Qt::AlignTop);
    payment->addWidget(new FormField(labelled(QStringLiteral("Paid now")), m_paidNow), 1, Qt::AlignTop);
    payment->addWidget(m_referenceField, 1, Qt::AlignTop);
    column->addLayout(payment);

    m_owing = new QLabel;
    m_owing->setObjectName(QStringLiteral("handoverOwing"));
    m_owing->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_owing);
    column->addWidget(m_owing);

    m_vehicle = new QLineEdit;
    m_vehicle->setObjectName(QStringLiteral("handoverVehicle"));
    AppTextStyles::body().withSize(14).applyTo(m_vehicle);
    column->addWidget(new FormField(labelled(QStringLiteral("Vehicle number (optional)")), m_vehicle));

    addContent(m_input);

    // The work reads the dialog once, as it starts; the request itself holds
    // none of it.
    setPrimaryWork(
        [self = QPointer<HandoverDialog>(this)](KeyedBoSend send) { return self ? self->startHandover(send) : leaveHandover(); },
        [this] { handedOver(); });
    // Both runners lead to refresh, because either one being busy has to lock the buttons: the
    // request itself or the stale alert.
    connect(runner(), &ActionRunner::busyChanged, this, &HandoverDialog::refresh);
    connect(m_alerting, &ActionRunner::busyChanged, this, &HandoverDialog::refresh);
    // Has to come last: refresh reads the fields and labels made above, through pointers that have
    // no value until then.
    refresh();
}

void HandoverDialog::showEvent(QShowEvent* event)
{
    OfficeWriteDialog::showEvent(event);
    // Measured again once the fields have their fonts and styles.
    setContentWidth(kHandoverWidth);
}

// Takes the texts as typed, without checking or converting them; that is left to HandoverForm.
HandoverEntry HandoverDialog::entry() const
{
    HandoverEntry e;
    for (const QLineEdit* quantity : m_quantities) {
        e.quantities.append(quantity->text());
    }
    e.paidNow = m_paidNow->text();
    e.method = m_method;
    e.reference = m_reference->text();
    e.vehicleNumber = m_vehicle->text();
    return e;
}

// The permission is read on each call, so a change of rights while the dialog is open counts from
// the next refresh or press.
bool HandoverDialog::mayOwe() const
{
    return HandoverForm::mayOwe(m_form.order().creditLimitMinor, permitted(m_container, Permission::onAccount));
}

void HandoverDialog::refresh()
{
    // Once there is an outcome, the input no longer matters and the cancel button is not touched
    // again. The primary stays usable unless the dialog is already closing.
    if (m_outcome) {
        primaryButton()->setEnabled(!m_closing);
        return;
    }
    const HandoverEntry e = entry();
    const std::optional<PricedBill> bill = m_form.bill(e);
    const HandoverForm form(m_form.order(), mayOwe());
    // Never a total of nothing for goods that could not be priced.
    m_total->setText(bill ? Fmt::minor(bill->totalMinor) : QStringLiteral("—"));
    m_gst->setText(bill ? HandoverForm::gstLine(bill->taxMinor) : QString());
    m_gst->setVisible(bill.has_value());
    m_owing->setText(bill ? form.owingLine(bill->totalMinor, e.paidNow) : HandoverForm::unpricedMessage());
    m_referenceField->setVisible(m_method != QLatin1String("cash"));
    const bool busy = isBusy() || m_alerting->isBusy() || m_closing;
    // Unknown, a press sends what went, whatever is shown.
    primaryButton()->setEnabled(!busy && (m_form.canHandOver(e) || outcomeUnknown()));
    cancelButton()->setEnabled(!busy);
}

// Not a coroutine itself: it reads the session, the entry and the permission before it returns,
// while the dialog is certain to exist. Only the returned task goes on over time.
QCoro::Task<void> HandoverDialog::startHandover(KeyedBoSend send)
{
    const std::shared_ptr<SessionController> sessions = m_container.read(sessionControllerProvider);
    const std::shared_ptr<const Session> session = sessions ? sessions->state().session : nullptr;
    // A fresh Attempt replaces the last one before any early return, so handedOver can't mistake
    // an earlier press's result for this one's.
    m_attempt = std::make_shared<Attempt>();
    if (!session) {
        return leaveHandover(); // nobody to book it: nothing happens
    }
    const std::shared_ptr<Attempt> attempt = m_attempt;
    // Holds the shared Attempt and not the dialog, so an answer that comes after the dialog is
    // gone still has somewhere to be written.
    auto record = [attempt](std::optional<Json> answer, bool stale) {
        attempt->answer = std::move(answer);
        attempt->stale = stale;
    };
    // This comes before the entry is read or checked: a repeat must not be stopped by, or mixed
    // with, fields changed since the first send.
    if (send.outcomeUnknown()) {
        // What went goes again as it went.
        return sendHandover(&m_container, send, Json::object(), record);
    }
    const HandoverEntry e = entry();
    const HandoverForm form(m_form.order(), mayOwe());
    const std::optional<PricedBill> bill = form.bill(e);
    // An entry that can't be priced is checked with a total of 0. A problem found here ends the
    // press before anything is sent.
    if (const std::optional<QString> problem = form.problem(e, bill ? bill->totalMinor : 0)) {
        return refuseHandover(*problem);
    }
    return sendHandover(&m_container, send, form.body(session->cashierId, e), record);
}

void HandoverDialog::handedOver()
{
    const std::shared_ptr<Attempt> attempt = m_attempt;
    if (!attempt) {
        return;
    }
    // Tests whether an answer was recorded, not what it holds: a null answer is still a recorded
    // one and leads to the done view.
    if (attempt->answer) {
        showDone(*attempt->answer);
    } else if (attempt->stale) {
        showStale();
    }
}

void HandoverDialog::showDone(const Json& answer)
{
    // The handover is booked: whatever closes the dialog now, the page reads
    // the order again.
    m_outcome = true;
    m_input->hide();
    setError(QString());
    setTitle(QStringLiteral("Handed over"));
    setTitleIcon(tinted(appIcon(AppIcon::checkFilled), toneColor(Tone::success, BrandX::brand(this)), 24));
    setBody(HandoverForm::doneText(answer));
    cancelButton()->hide();
    primaryButton()->setLabel(QStringLiteral("Done"));
    // Takes the sending work off the button, so that pressing Done does not post the handover
    // again.
    setPrimaryWork({});
    refresh();
}

void HandoverDialog::showStale()
{
    // Locks both buttons before the alert opens and keeps them locked until the dialog is
    // accepted, so nothing can be sent in between.
    m_closing = true;
    refresh();
    const auto asking = [over = QPointer<QWidget>(this)] { return showStaleAlert(over); };
    m_alerting->run(asking, [this] {
        // The outcome is set before accept(), because outcome() is what tells the caller that the
        // order changed. It stays unset while the alert is open.
        m_outcome = false;
        accept();
    });
}

QCoro::Task<std::optional<bool>> showHandoverDialog(ProviderContainer& container, SalesOrderDetail order, QWidget* context)
{
    QCoro::Task<std::optional<bool>> closing = awaitOutcome(new HandoverDialog(container, std::move(order), context));
    std::optional<bool> result = co_await std::move(closing);
    co_return result;
}

} // namespace pos
