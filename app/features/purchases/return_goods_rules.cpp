/*
 * Turns a goods receipt's JSON into the lines that can still go back, and what was typed against
 * them into either one error sentence or the body of a return. The same ReturnLine list feeds the
 * note, the distinctness check and the plan, so the limit a line shows is the limit it is held to.
 * Nothing is kept between calls.
 */
#include "features/purchases/return_goods_rules.h"

#include "utils/fmt.h"

namespace pos {

QList<ReturnLine> returnableLines(const Json& receipt)
{
    QList<ReturnLine> lines;
    for (const Json& item : detail::goodsInRows(receipt)) {
        const std::optional<qint64> left = detail::goodsInLeft(item, "quantity", "returned_quantity");
        if (!left) {
            continue;
        }
        ReturnLine line;
        line.id = detail::goodsInText(item, "id");
        line.name = detail::goodsInText(item, "name");
        line.returnable = *left;
        line.landedUnitCostMinor = detail::goodsInMinor(item, "landed_unit_cost_minor");
        // A missing key, a value that is not an array and an empty array each leave the line
        // unserialised.
        const auto serials = item.find("serial_numbers");
        line.serialised = serials != item.end() && serials->is_array() && !serials->empty();
        lines.append(line);
    }
    return lines;
}

QString returnLineNote(const ReturnLine& line)
{
    return QStringLiteral("Up to %1 · %2 each").arg(QString::number(line.returnable), Fmt::minor(line.landedUnitCostMinor));
}

std::optional<QString> returnLinesProblem(const QList<ReturnLine>& lines)
{
    if (goodsInLinesDistinct(lines)) {
        return std::nullopt;
    }
    return QStringLiteral("The lines of this receipt could not be read. Open it again, or ask the office to check it.");
}

GoodsInPlan returnGoodsPlan(const QList<ReturnLine>& lines, const QMap<QString, GoodsInEntry>& typed, const QString& reason)
{
    GoodsInPlan plan;
    // This comes first because the entries are looked up by line id: two lines sharing an id would
    // both take the same typed quantity.
    plan.error = returnLinesProblem(lines);
    if (plan.error) {
        return plan;
    }
    Json sent = Json::array();
    for (const ReturnLine& line : lines) {
        const GoodsInEntry entry = typed.value(line.id);
        const qint64 n = wholeNumberOf(entry.quantity).value_or(0);
        // With 3 returnable, 3 is sent and 4 ends the plan with the range error; a blank entry
        // became 0 above and is skipped below.
        if (n < 0 || n > line.returnable) {
            plan.error = QStringLiteral("%1: enter 0 to %2.").arg(line.name, QString::number(line.returnable));
            return plan;
        }
        if (n == 0) {
            continue;
        }
        Json object = Json::object();
        object["grn_item_id"] = toStd(line.id);
        object["quantity"] = n;
        // The server judges the serials against the pieces; the till only
        // passes on what was typed.
        const QStringList serials = line.serialised ? splitSerials(entry.serials) : QStringList();
        if (!serials.isEmpty()) {
            object["serial_numbers"] = serialsJson(serials);
        }
        sent.push_back(std::move(object));
    }
    // Reached with nothing to send only when each line counted 0, so the missing quantity is
    // reported before a missing reason.
    if (sent.empty()) {
        plan.error = QStringLiteral("Return at least one piece.");
        return plan;
    }
    const QString why = reason.trimmed();
    if (why.isEmpty()) {
        plan.error = QStringLiteral("Say why the goods go back.");
        return plan;
    }
    plan.body["lines"] = std::move(sent);
    plan.body["reason"] = toStd(why);
    return plan;
}

} // namespace pos
