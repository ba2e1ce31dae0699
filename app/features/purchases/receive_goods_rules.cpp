/*
 * Turns an order's open lines and what was typed against them into a goods receipt body, or the
 * first error found. receivableLines builds the lines, and receiveGoodsPlan checks them again
 * through receiveLinesProblem before it trusts any id. The typed entries are keyed by line id, so
 * two lines sharing an id would both take the same entry.
 */
#include "features/purchases/receive_goods_rules.h"

#include "utils/fmt.h"

namespace pos {

QList<ReceiveLine> receivableLines(const Json& purchaseOrder)
{
    QList<ReceiveLine> lines;
    for (const Json& item : detail::goodsInRows(purchaseOrder)) {
        const std::optional<qint64> left = detail::goodsInLeft(item, "quantity", "received_quantity");
        if (!left) {
            continue;
        }
        ReceiveLine line;
        line.id = detail::goodsInText(item, "id");
        line.name = detail::goodsInText(item, "name");
        line.remaining = *left;
        // A missing type counts as "NONE", so such a line asks for no serial numbers.
        line.serialised = detail::goodsInText(item, "serialization_type", QStringLiteral("NONE")) != QLatin1String("NONE");
        lines.append(line);
    }
    return lines;
}

std::optional<QString> receiveLinesProblem(const QList<ReceiveLine>& lines)
{
    if (goodsInLinesDistinct(lines)) {
        return std::nullopt;
    }
    return QStringLiteral("The lines of this order could not be read. Open it again, or ask the office to check it.");
}

GoodsInPlan receiveGoodsPlan(
    const QList<ReceiveLine>& lines, const QMap<QString, GoodsInEntry>& typed, const QString& billNumber, const QString& freight)
{
    GoodsInPlan plan;
    plan.error = receiveLinesProblem(lines);
    if (plan.error) {
        return plan;
    }
    Json sent = Json::array();
    for (const ReceiveLine& line : lines) {
        const GoodsInEntry entry = typed.value(line.id);
        const std::optional<qint64> n = wholeNumberOf(entry.quantity);
        // With 5 pieces remaining, 0 to 5 pass and 6 is refused, so no line can receive more than
        // is still open.
        if (!n || *n < 0 || *n > line.remaining) {
            plan.error = QStringLiteral("%1: enter 0 to %2.").arg(line.name, QString::number(line.remaining));
            return plan;
        }
        // Lines at 0 are left out before the serial check, so they need no serials even when the
        // product is serialised.
        if (*n == 0) {
            continue;
        }
        Json object = Json::object();
        object["po_item_id"] = toStd(line.id);
        object["quantity"] = *n;
        if (line.serialised) {
            const QStringList serials = splitSerials(entry.serials);
            // The count has to match exactly: a quantity of 3 needs three serials, and two or four
            // are both refused.
            if (serials.size() != *n) {
                plan.error = QStringLiteral("%1: scan or type %2 serial numbers / IMEIs.").arg(line.name, QString::number(*n));
                return plan;
            }
            object["serial_numbers"] = serialsJson(serials);
        }
        sent.push_back(std::move(object));
    }
    // Reached with nothing to send when every line was at 0 or the order had no open lines.
    if (sent.empty()) {
        plan.error = QStringLiteral("Receive at least one piece.");
        return plan;
    }
    qint64 freightMinor = 0;
    // Blank freight is sent as 0; only text that does not parse is an error.
    if (!freight.trimmed().isEmpty()) {
        const std::optional<qint64> parsed = parseRupeesToMinor(freight);
        if (!parsed) {
            plan.error = QStringLiteral("Enter freight as an amount.");
            return plan;
        }
        freightMinor = *parsed;
    }
    plan.body["lines"] = std::move(sent);
    plan.body["additional_costs_minor"] = freightMinor;
    // The supplier's bill number is optional, so a blank one leaves the key out instead of sending
    // empty text.
    if (const QString bill = billNumber.trimmed(); !bill.isEmpty()) {
        plan.body["supplier_invoice_number"] = toStd(bill);
    }
    return plan;
}

} // namespace pos
