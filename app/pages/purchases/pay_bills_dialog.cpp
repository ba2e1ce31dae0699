/*
 * Shows an amount field for each open bill, filled in with what is owed, and posts the payment to
 * the order's own path. Edits, a change of method and a change of busy state lead to refresh(),
 * which works out the total again and sets the button from it. When the button's work starts,
 * plan() reads the same bills and amounts, and book() sends the result.
 */
#include "pages/purchases/pay_bills_dialog.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/purchases_providers.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/option_picker.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"
#include "widgets/form/method_dropdown.h"
#include "widgets/form/money_field.h"
#include "widgets/seams/action_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

// The open bills are picked out once, here, and serve the fields, the total and the plan alike.
// The label for 0 is only a start: refresh() at the end replaces it with the total of the amounts
// filled in.
PayBillsDialog::PayBillsDialog(
    ProviderContainer& container, const QString& poId, const QString& poNumber, const QList<Json>& bills, QWidget* parent) :
    OfficeWriteDialog(container,
        KeyedBoSend("POST", QStringLiteral("/purchases/") + BackendApi::pathSegment(poId) + QStringLiteral("/payments")),
        QStringLiteral("Pay bills of ") + poNumber, QString(), payButtonLabel(0), parent),
    m_container(container),
    m_open(openBills(bills))
{
    setObjectName(QStringLiteral("payBillsDialog"));
    setContentWidth(520);
    primaryButton()->setObjectName(QStringLiteral("save-payment"));

    if (m_open.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nothing is owed on this order."));
        none->setObjectName(QStringLiteral("payBillsNone"));
        AppTextStyles::muted().withSize(14).applyTo(none);
        addContent(none);
    }
    for (const OpenBill& bill : m_open) {
        auto* row = new QWidget;
        auto* line = bareRow(row, 12);
        auto* label = new QLabel(bill.label + QLatin1Char('\n') + openBillNote(bill));
        // Plain text, so a label that contains markup is shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        TextStyle style = AppTextStyles::body().withSize(14);
        if (bill.overdue) {
            style = style.withColor(AppColors::negative());
        }
        style.applyTo(label);
        auto* amount = new MoneyField;
        amount->setObjectName(QStringLiteral("pay-") + bill.id);
        // Set before textChanged is connected, so filling it in runs no refresh() while the form
        // is half built.
        amount->setText(owedAmountText(bill.owedMinor));
        amount->setFixedWidth(130);
        connect(amount, &QLineEdit::textChanged, this, [this] { refresh(); });
        // Ids must differ between bills: inserting the same one again would replace the earlier
        // field.
        m_amount.insert(bill.id, amount);
        line->addWidget(label, 1);
        line->addWidget(new FormField(labelled(QStringLiteral("Amount")), amount));
        addContent(row);
    }

    auto* payRow = new QWidget;
    auto* pay = bareRow(payRow, 12);
    std::vector<MethodDropdown::Option> methods;
    for (const auto& [code, name] : billPaymentMethods()) {
        methods.emplace_back(code, name);
    }
    m_methods = new MethodDropdown(m_method, std::move(methods), [this](const QString& code) {
        m_method = code;
        refresh();
    });
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("pay-reference"));
    m_reference->setMaxLength(64);
    auto* referenceField = new FormField(labelled(QStringLiteral("Reference")), m_reference);
    // The form field makes this label itself, so it is found by name. It may be null, which
    // refresh() checks.
    m_referenceLabel = referenceField->findChild<QLabel*>(QStringLiteral("formFieldLabel"), Qt::FindDirectChildrenOnly);
    pay->addWidget(m_methods, 1);
    pay->addWidget(referenceField, 1);
    addContent(payRow);

    connect(runner(), &ActionRunner::busyChanged, this, [this] { refresh(); });
    setPrimaryWork(
        [self = QPointer<PayBillsDialog>(this)](KeyedBoSend send) { return book(self, &self->m_container, send, self->plan()); });
    // Brings the button and the reference label in line with the starting amounts and method,
    // before anything is edited.
    refresh();
}

// The texts as typed, by bill id; a cleared field stays in the map as an empty text.
QMap<QString, QString> PayBillsDialog::amounts() const
{
    QMap<QString, QString> typed;
    for (auto it = m_amount.cbegin(); it != m_amount.cend(); ++it) {
        typed.insert(it.key(), it.value()->text());
    }
    return typed;
}

// While busy the button is off whatever the total. Otherwise a total of 0 keeps it off and 1 turns
// it on, but after an unknown outcome it is on even at 0.
void PayBillsDialog::refresh()
{
    const qint64 total = payTotal(m_open, amounts());
    primaryButton()->setLabel(isBusy() ? QStringLiteral("Paying…") : payButtonLabel(total));
    // Unknown, a press sends what went, whatever is shown.
    primaryButton()->setEnabled(!isBusy() && (total >= 1 || outcomeUnknown()));
    if (m_referenceLabel) {
        // Only the wording changes here; payBillsPlan() gets the method and the reference as they
        // stand.
        m_referenceLabel->setText(
            m_method == QLatin1String("CASH") ? QStringLiteral("Reference (optional)") : QStringLiteral("Reference"));
    }
}

GoodsInPlan PayBillsDialog::plan() const { return payBillsPlan(m_open, amounts(), m_method, m_reference->text()); }

QCoro::Task<void> PayBillsDialog::book(
    QPointer<PayBillsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan)
{
    QCoro::Task<void> keeping
        = keepBooked(self.data(), send.bookForm(*container, plan.error, std::move(plan.body), boFallback()), "purchase");
    co_await std::move(keeping);
}

// The texts and the bills are taken by value because the coroutine outlives the call: poId is
// still needed after the wait.
QCoro::Task<std::optional<Json>> PayBillsDialog::open(
    QWidget* context, ProviderContainer& container, QString poId, QString poNumber, QList<Json> bills)
{
    QCoro::Task<std::optional<Json>> closing = awaitOutcome(new PayBillsDialog(container, poId, poNumber, bills, context));
    std::optional<Json> result = co_await std::move(closing);
    if (result) {
        readPurchasesAgain(container, poId);
    }
    co_return result;
}

} // namespace pos
