/*
 * Reads one order line: id, quantity and unit price are required, while the other keys fall back
 * to empty text or 0.
 */
#include "features/sales_orders/sales_order_item.h"

#include "utils/json_reader.h"

namespace pos {

SalesOrderItem SalesOrderItem::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesOrderItem");
    SalesOrderItem item;
    item.id = r.text("id");
    item.sku = r.optText("sku").value_or(QString());
    item.name = r.optText("name").value_or(QString());
    item.quantity = r.number("quantity", kMaxCount);
    // Absent means nothing handed over yet: a line of 5 pieces then has remaining() = 5 - 0 = 5.
    item.dispatchedQuantity = r.optNumber("dispatched_quantity", kMaxCount).value_or(0);
    item.reservedQuantity = r.optNumber("reserved_quantity", kMaxCount).value_or(0);
    item.unitPriceMinor = r.number("unit_price_minor", kMaxAmountMinor);
    item.discountMinor = r.optNumber("discount_minor", kMaxAmountMinor).value_or(0);
    item.taxRateBps = r.optNumber("tax_rate_bps", kMaxCount).value_or(0);
    return item;
}

} // namespace pos
