/*
 * Reads one bill line from JSON, where only the order item id and the name are required; absent
 * numbers become 0 and an absent SKU becomes empty.
 */
#include "models/bill_line.h"

#include "utils/json_reader.h"

namespace pos {

BillLine BillLine::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "BillLine");
    BillLine out;
    out.orderItemId = r.text("order_item_id");
    out.sku = r.optText("sku").value_or(QString());
    out.name = r.text("name");
    out.quantity = r.optNumber("quantity", kMaxCount).value_or(0);
    out.returnedQuantity = r.optNumber("returned_quantity", kMaxCount).value_or(0);
    out.returnableQuantity = r.optNumber("returnable_quantity", kMaxCount).value_or(0);
    out.unitRefundMinor = r.optNumber("unit_refund_minor", kMaxAmountMinor).value_or(0);
    // An absent type also differs from "NONE", so such a line counts as serialized.
    out.serialized = r.optText("serialization_type") != QStringLiteral("NONE");
    out.lineTotalMinor = r.optNumber("line_total_minor", kMaxAmountMinor).value_or(0);
    out.taxMinor = r.optNumber("tax_minor", kMaxAmountMinor).value_or(0);
    return out;
}

} // namespace pos
