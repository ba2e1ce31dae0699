/*
 * Builds one payout from JSON; an absent amount becomes 0 and an absent payment method an empty
 * string, while the payout method has no fallback.
 */
#include "models/refund_line.h"

#include "utils/json_reader.h"

namespace pos {

RefundLine RefundLine::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "RefundLine");
    RefundLine out;
    out.amountMinor = r.optNumber("amount_minor", kMaxAmountMinor).value_or(0);
    out.payoutMethod = r.text("payout_method");
    out.paymentMethod = r.optText("payment_method").value_or(QString());
    return out;
}

} // namespace pos
