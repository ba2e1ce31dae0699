/*
 * Builds the return and exchange counts from JSON; each count is read independently, and an absent
 * one becomes 0.
 */
#include "models/return_counts.h"

#include "utils/json_reader.h"

namespace pos {

ReturnCounts ReturnCounts::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ReturnCounts");
    ReturnCounts out;
    out.returns = r.optNumber("returns", kMaxCount).value_or(0);
    out.exchanges = r.optNumber("exchanges", kMaxCount).value_or(0);
    return out;
}

} // namespace pos
