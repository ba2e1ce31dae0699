/*
 * Builds a status group's order count and amount from JSON, with no fallback here for either
 * figure.
 */
#include "models/group_total.h"

#include "utils/json_reader.h"

namespace pos {

GroupTotal GroupTotal::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "GroupTotal");
    GroupTotal out;
    out.orders = r.integer("orders", kMaxCount);
    out.amountMinor = r.integer("amount_minor", kMaxAmountMinor);
    return out;
}

} // namespace pos
