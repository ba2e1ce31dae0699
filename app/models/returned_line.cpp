/*
 * Builds one returned line from JSON; an absent sku becomes empty, and an absent quantity or
 * amount 0.
 */
#include "models/returned_line.h"

#include "utils/json_reader.h"

namespace pos {

ReturnedLine ReturnedLine::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ReturnedLine");
    ReturnedLine out;
    out.name = r.text("name");
    out.sku = r.optText("sku").value_or(QString());
    out.quantity = r.optNumber("quantity", kMaxCount).value_or(0);
    out.amountMinor = r.optNumber("amount_minor", kMaxAmountMinor).value_or(0);
    // An absent disposition compares unequal to the text, so the line counts as not written off;
    // so does any other spelling or case.
    out.writtenOff = r.optText("disposition") == QStringLiteral("WRITE_OFF");
    return out;
}

} // namespace pos
