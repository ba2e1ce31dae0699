/*
 * Builds one payment of an order from JSON. The reference stays an optional, so an absent one
 * remains distinct from an empty text.
 */
#include "models/order_payment.h"

#include "utils/json_reader.h"

namespace pos {

OrderPayment OrderPayment::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "OrderPayment");
    OrderPayment out;
    out.method = r.text("method");
    out.amountMinor = r.integer("amount_minor", kMaxAmountMinor);
    out.status = r.text("status");
    out.reference = r.optText("reference");
    return out;
}

} // namespace pos
