/*
 * Reads the customer found for a phone number, keeping the name, order count and store credit.
 */
#include "models/transfer/customer_match.h"

#include "utils/json_reader.h"

namespace pos {

CustomerMatch CustomerMatch::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "CustomerMatch");
    r.text("id"); // checked, not kept
    CustomerMatch m;
    m.name = r.optText("name").value_or(QString());
    r.optText("phone");
    m.totalOrders = r.integer("total_orders", kMaxCount);
    // Read for the check alone, like the id and the phone; the value is dropped.
    r.integer("total_spent_minor", kMaxAmountMinor);
    m.storeCreditMinor = r.integer("store_credit_minor", kMaxAmountMinor);
    return m;
}

} // namespace pos
