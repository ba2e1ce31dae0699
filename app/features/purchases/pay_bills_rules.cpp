/*
 * Picks the bills that still owe money, words them for a payment form and turns the typed amounts
 * into one payment split over those bills. Both payTotal and payBillsPlan look the amounts up by
 * bill id, so they can work on the same map. They differ on bad text: payTotal counts it as 0, so
 * a label can be shown while someone types, but payBillsPlan stops with an error.
 */
#include "features/purchases/pay_bills_rules.h"

#include "utils/fmt.h"

namespace pos {

QList<OpenBill> openBills(const QList<Json>& bills)
{
    QList<OpenBill> open;
    for (const Json& bill : bills) {
        // The order of these tests matters: reading a missing key with [] on a const Json is
        // undefined, so contains has to come first.
        if (!bill.is_object() || !bill.contains("owed_minor") || !bill["owed_minor"].is_number()) {
            continue;
        }
        const qint64 owed = detail::goodsInMinor(bill, "owed_minor");
        if (owed <= 0) {
            continue;
        }
        OpenBill b;
        b.id = detail::goodsInText(bill, "id");
        b.label = detail::goodsInText(bill, "supplier_invoice_number", detail::goodsInText(bill, "grn_number"));
        b.owedMinor = owed;
        b.dueDate = detail::goodsInText(bill, "due_date");
        b.overdue = detail::goodsInText(bill, "payment_state") == QLatin1String("overdue");
        open.append(b);
    }
    return open;
}

QString owedAmountText(qint64 owedMinor)
{
    // The width of 2 with zero padding keeps small paise right: 123450 gives "1234.50" and 5 gives
    // "0.05". It suits the positive amounts openBills keeps, since a negative remainder would
    // bring its own minus sign.
    return QStringLiteral("%1.%2").arg(owedMinor / 100).arg(owedMinor % 100, 2, 10, QLatin1Char('0'));
}

QString openBillNote(const OpenBill& bill)
{
    QString note = QStringLiteral("Owes %1 · due %2").arg(Fmt::minor(bill.owedMinor), bill.dueDate);
    if (bill.overdue) {
        note += QStringLiteral(" (overdue)");
    }
    return note;
}

qint64 payTotal(const QList<OpenBill>& bills, const QMap<QString, QString>& amounts)
{
    qint64 total = 0;
    for (const OpenBill& bill : bills) {
        total += parseRupeesToMinor(amounts.value(bill.id)).value_or(0);
    }
    return total;
}

QString payButtonLabel(qint64 totalMinor) { return QStringLiteral("Pay ") + Fmt::minor(totalMinor); }

QList<std::pair<QString, QString>> billPaymentMethods()
{
    return {{QStringLiteral("BANK_TRANSFER"), QStringLiteral("Bank transfer")}, {QStringLiteral("UPI"), QStringLiteral("UPI")},
        {QStringLiteral("CARD"), QStringLiteral("Card")}, {QStringLiteral("CASH"), QStringLiteral("Cash")}};
}

GoodsInPlan payBillsPlan(
    const QList<OpenBill>& bills, const QMap<QString, QString>& amounts, const QString& method, const QString& reference)
{
    GoodsInPlan plan;
    Json allocations = Json::array();
    qint64 total = 0;
    for (const OpenBill& bill : bills) {
        const QString text = amounts.value(bill.id).trimmed();
        // Blank means this bill is not being paid now, so it must not reach the parser and be
        // taken for a typing error.
        const std::optional<qint64> amount = text.isEmpty() ? std::optional<qint64>(0) : parseRupeesToMinor(text);
        // The whole debt may be paid but no more: with 90000 owed, 90000 passes and 90001 is
        // refused.
        if (!amount || *amount > bill.owedMinor) {
            plan.error = QStringLiteral("%1: enter up to %2.").arg(bill.label, Fmt::minor(bill.owedMinor));
            return plan;
        }
        // Bills at 0 are left out of the allocations, which does not disturb the rule that the
        // total equals their sum.
        if (*amount == 0) {
            continue;
        }
        total += *amount;
        allocations.push_back(Json{{"grn_id", toStd(bill.id)}, {"amount_minor", *amount}});
    }
    if (total < 1) {
        plan.error = QStringLiteral("Enter what you are paying.");
        return plan;
    }
    const QString ref = reference.trimmed();
    // Only cash may go without a reference; text of spaces alone counts as none because it was
    // trimmed first.
    if (method != QLatin1String("CASH") && ref.isEmpty()) {
        plan.error = QStringLiteral("Enter the reference (UTR, card slip …).");
        return plan;
    }
    plan.body["amount_minor"] = total;
    plan.body["method"] = toStd(method);
    // Sent whatever the method: a cash payment may carry a slip number.
    if (!ref.isEmpty()) {
        plan.body["reference"] = toStd(ref);
    }
    plan.body["allocations"] = std::move(allocations);
    return plan;
}

} // namespace pos
