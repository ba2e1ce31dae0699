/*
 * Turns what was typed for a handover into a priced bill, a verdict, a request body and the
 * sentences shown. The order is copied in at construction and not changed afterwards, and
 * `quantities` is where typed fields meet the open lines; pricing, checks and body all build on
 * it. `problem` has to return none before `body` is used, because `body` checks nothing itself and
 * takes an unreadable amount as 0. After sending, the failure helpers or `doneText` word the
 * outcome.
 */
#include "features/sales_orders/handover_form.h"

#include "features/backoffice/keyed_bo_send.h"
#include "features/sales_orders/handover_bill.h"
#include "utils/fmt.h"

#include <QRegularExpression>

namespace pos {

namespace {

// A number of the done view's answer; the view shows 0 for one that is
// missing or not a number rather than fail after the handover was booked.
qint64 handoverAnswerMinor(const Json& answer, const char* key)
{
    if (!answer.is_object() || !answer.contains(key)) {
        return 0;
    }
    const Json& v = answer[key];
    if (v.is_number_integer()) {
        return v.get<qint64>();
    }
    // A fractional number is cut towards zero: 1250.9 becomes 1250.
    if (v.is_number()) {
        return qint64(v.get<double>());
    }
    return 0;
}

QString handoverAnswerText(const Json& answer, const char* key)
{
    if (!answer.is_object() || !answer.contains(key) || !answer[key].is_string()) {
        return {};
    }
    return QString::fromStdString(answer[key].get<std::string>());
}

} // namespace

HandoverForm::HandoverForm(SalesOrderDetail order, bool mayOwe) : m_order(std::move(order)), m_mayOwe(mayOwe)
{
    // Open lines keep the order's sequence, because typed quantities are matched to them by
    // position. If the first item has nothing left to go, field 0 belongs to the second.
    for (const SalesOrderItem& item : m_order.items) {
        if (item.remaining() > 0) {
            m_lines.append(item);
        }
    }
}

bool HandoverForm::mayOwe(const std::optional<qint64>& creditLimitMinor, bool cashierMayGiveCredit)
{
    return creditLimitMinor.has_value() && cashierMayGiveCredit;
}

QString HandoverForm::startingQuantity(const SalesOrderItem& line) { return QString::number(line.remaining()); }

QString HandoverForm::toGo(const SalesOrderItem& line) { return QStringLiteral("%1 to go").arg(line.remaining()); }

qint64 HandoverForm::parseQuantity(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch()) {
        return -1;
    }
    // The pattern does not limit the length, so digits past 64 bits fail here and give -1 as well.
    // "+4" gives 4, while "4.5" has already failed the pattern.
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    return ok ? n : -1;
}

QList<std::pair<QString, qint64>> HandoverForm::quantities(const HandoverEntry& entry) const
{
    QList<std::pair<QString, qint64>> out;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // A field without a text reads as empty and so becomes -1, which `problem` refuses, rather
        // than 0, which would pass as a line left out.
        const QString text = i < entry.quantities.size() ? entry.quantities.at(i) : QString();
        out.append({m_lines.at(i).id, parseQuantity(text)});
    }
    return out;
}

std::optional<PricedBill> HandoverForm::bill(const HandoverEntry& entry) const
{
    QMap<QString, qint64> taken;
    for (const auto& [id, n] : quantities(entry)) {
        if (n > 0) {
            taken.insert(id, n);
        }
    }
    // Pricing throws on counts or amounts out of range; callers get none instead, so a half-typed
    // entry cannot raise an exception in them.
    try {
        return handoverBill(m_order, taken);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString HandoverForm::unpricedMessage()
{
    return QStringLiteral("These pieces cannot be priced at the order's prices. Check the order with the office before "
                          "handing it over.");
}

bool HandoverForm::canHandOver(const HandoverEntry& entry) const
{
    for (const auto& [id, n] : quantities(entry)) {
        if (n > 0) {
            return true;
        }
    }
    return false;
}

std::optional<qint64> HandoverForm::paidNow(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return 0;
    }
    return parseRupeesToMinor(text);
}

std::optional<QString> HandoverForm::problem(const HandoverEntry& entry, qint64 invoiceTotalMinor) const
{
    const QList<std::pair<QString, qint64>> taken = quantities(entry);
    // The range check comes first because `bill` silently drops negative quantities: a mistyped
    // field, parsed as -1, would otherwise be priced as if nothing were taken from that line.
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const SalesOrderItem& line = m_lines.at(i);
        if (taken.at(i).second < 0 || taken.at(i).second > line.remaining()) {
            return QStringLiteral("%1: enter 0 to %2.").arg(line.name, QString::number(line.remaining()));
        }
    }
    if (!canHandOver(entry)) {
        return QStringLiteral("Hand over at least one piece.");
    }
    if (!bill(entry)) {
        return unpricedMessage();
    }
    const QString total = Fmt::minor(invoiceTotalMinor);
    const std::optional<qint64> paid = paidNow(entry.paidNow);
    if (!paid || *paid > invoiceTotalMinor) {
        return QStringLiteral("Enter what they pay now, up to %1.").arg(total);
    }
    // With a total of 50000 and 20000 paid, 30000 would stay open, which passes only when owing is
    // allowed. The two sentences tell a customer without a credit limit from a cashier who may not
    // use it.
    if (*paid < invoiceTotalMinor && !m_mayOwe) {
        if (!m_order.creditLimitMinor) {
            return QStringLiteral("This customer has no credit: take the full %1.").arg(total);
        }
        return QStringLiteral("You may not leave it on their account: take the full %1.").arg(total);
    }
    // A reference is asked for only when money changes hands: with nothing paid now, the chosen
    // method does not matter and `body` sends no payment.
    if (*paid >= 1 && entry.method != QLatin1String("cash") && entry.reference.trimmed().isEmpty()) {
        return QStringLiteral("Enter the card machine's or UPI reference.");
    }
    return std::nullopt;
}

Json HandoverForm::body(const QString& cashierId, const HandoverEntry& entry) const
{
    Json body = Json::object();
    body["cashier_id"] = cashierId.toStdString();
    // The order's update stamp goes back exactly as it was read, so it names the state the cashier
    // was looking at.
    body["seen_updated_at"] = m_order.updatedAt.toStdString();
    Json lines = Json::array();
    // Lines with quantity 0 are sent too, unlike in `bill`, so the body has one entry per open
    // line.
    for (const auto& [id, n] : quantities(entry)) {
        lines.push_back(Json{{"item_id", id.toStdString()}, {"quantity", n}});
    }
    body["lines"] = lines;
    Json payments = Json::array();
    const qint64 paid = paidNow(entry.paidNow).value_or(0);
    // With nothing paid, the payments array is still sent, but empty.
    if (paid > 0) {
        Json payment = Json::object();
        payment["method"] = entry.method.toStdString();
        payment["amount_minor"] = paid;
        if (entry.method != QLatin1String("cash")) {
            payment["reference"] = entry.reference.trimmed().toStdString();
        }
        payments.push_back(payment);
    }
    body["payments"] = payments;
    const QString vehicle = entry.vehicleNumber.trimmed();
    if (!vehicle.isEmpty()) {
        body["vehicle_number"] = vehicle.toStdString();
    }
    return body;
}

QString HandoverForm::gstLine(qint64 taxMinor)
{
    return QStringLiteral("GST %1 included, at the order's prices.").arg(Fmt::minor(taxMinor));
}

QString HandoverForm::owingLine(qint64 invoiceTotalMinor, const QString& paidNowText) const
{
    if (!m_mayOwe) {
        return QStringLiteral("They pay the full amount now.");
    }
    // Text that is not an amount counts as nothing paid, so the sentence can be built from any
    // input. A total of 50000 with 20000 typed leaves 30000 owing; an overpayment goes below 1 and
    // reads as paid in full, though `problem` refuses it.
    const qint64 paid = parseRupeesToMinor(paidNowText).value_or(0);
    const qint64 owing = invoiceTotalMinor - paid;
    if (owing < 1) {
        return QStringLiteral("Paid in full.");
    }
    return QStringLiteral("%1 goes on their account, due in %2 days.")
        .arg(Fmt::minor(owing), QString::number(m_order.creditDays));
}

bool HandoverForm::isStale(const std::exception_ptr& failure) { return isStaleAnswer(failure); }

QString HandoverForm::staleMessage()
{
    return QStringLiteral("This order changed since you opened it (it may already have been handed over). It will be "
                          "shown again as it is now.");
}

QString HandoverForm::failureMessage(const std::exception_ptr& failure)
{
    if (isNetworkError(failure)) {
        return QStringLiteral("Handing over needs a connection to the server. Try again when online.");
    }
    return apiErrorMessage(failure).value_or(QStringLiteral("The server did not accept it."));
}

QString HandoverForm::doneText(const Json& answer)
{
    if (!answer.is_object()) {
        return QStringLiteral("The handover is booked. Its answer could not be read: the order is read again.");
    }
    QString number = handoverAnswerText(answer, "invoice_number");
    if (number.isEmpty()) {
        number = handoverAnswerText(answer, "order_number");
    }
    const qint64 paid = handoverAnswerMinor(answer, "paid_minor");
    // The total's presence is tested here because `handoverAnswerMinor` returns 0 for a missing
    // one, which would look like a free handover.
    if (!answer.contains("total_minor") || !answer["total_minor"].is_number()) {
        // No amount rather than a false one.
        QString text = number.isEmpty() ? QStringLiteral("The handover is booked.") : QStringLiteral("Invoice %1.").arg(number);
        if (paid >= 1) {
            text += QStringLiteral("\nPaid now %1.").arg(Fmt::minor(paid));
        }
        return text;
    }
    const qint64 total = handoverAnswerMinor(answer, "total_minor");
    QString text = number.isEmpty() ? QStringLiteral("Invoice: %1.").arg(Fmt::minor(total))
                                    : QStringLiteral("Invoice %1: %2.").arg(number, Fmt::minor(total));
    text += QLatin1Char('\n');
    if (paid >= 1) {
        text += QStringLiteral("Paid now %1. ").arg(Fmt::minor(paid));
    }
    if (paid < total) {
        text += QStringLiteral("%1 on their account.").arg(Fmt::minor(total - paid));
    }
    // Trimming removes what the optional parts leave behind: the space after the paid sentence
    // when nothing is owed, or the bare line break when both paid and total are 0.
    return text.trimmed();
}

} // namespace pos
