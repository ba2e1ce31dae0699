/*
 * Builds one line of a supplier return from JSON; an absent quantity or total becomes 0 and an
 * absent sku an empty string, but the name has no fallback.
 */
#include "models/purchase_return_item.h"

#include "utils/json_reader.h"

namespace pos {

PurchaseReturnItem PurchaseReturnItem::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "PurchaseReturnItem");
    PurchaseReturnItem out;
    out.name = r.text("name");
    out.quantity = r.optNumber("quantity", kMaxCount).value_or(0);
    out.sku = r.optText("sku").value_or(QString());
    out.totalMinor = r.optNumber("total_minor", kMaxAmountMinor).value_or(0);
    return out;
}

} // namespace pos
