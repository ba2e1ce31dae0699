/*
 * Builds one order line from JSON; name and sku fall back to an empty string, so callers cannot
 * tell an absent one from an empty one, while quantity and amounts have no fallback.
 */
#include "models/order_line.h"

#include "utils/json_reader.h"

namespace pos {

OrderLine OrderLine::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "OrderLine");
    OrderLine out;
    out.name = r.optText("name").value_or(QString());
    out.sku = r.optText("sku").value_or(QString());
    out.quantity = r.integer("quantity", kMaxCount);
    out.unitPriceMinor = r.integer("unit_price_minor", kMaxAmountMinor);
    out.lineTotalMinor = r.integer("line_total_minor", kMaxAmountMinor);
    return out;
}

} // namespace pos
