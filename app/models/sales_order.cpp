/*
 * Reads one sales history order from JSON, bounding its item count and total and filling in a
 * missing customer name.
 */
#include "models/sales_order.h"

#include "utils/json_reader.h"

namespace pos {

SalesOrder SalesOrder::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesOrder");
    SalesOrder out;
    out.id = r.text("id");
    out.number = r.text("number");
    out.channel = r.text("channel");
    out.status = r.text("status");
    out.paymentStatus = r.text("payment_status");
    // Converted once here, so code using placedAt can show it without shifting the time again.
    out.placedAt = r.time("placed_at").toLocalTime();
    out.customerName = r.optText("customer_name").value_or(QStringLiteral("Walk-in Customer"));
    out.items = r.integer("items", kMaxCount);
    out.totalMinor = r.integer("total_minor", kMaxAmountMinor);
    return out;
}

} // namespace pos
