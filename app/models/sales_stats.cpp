/*
 * Reads the sales history totals from JSON, with the three status groups going through one shared
 * helper.
 */
#include "models/sales_stats.h"

#include "utils/json_reader.h"

namespace pos {

namespace {

GroupTotal statsGroupOf(const detail::JsonReader& r, const char* key) { return GroupTotal::fromJson(r.object(key)); }

} // namespace

SalesStats SalesStats::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesStats");
    SalesStats out;
    // Counts and amounts have separate upper limits, so each field must be read with the limit of
    // its kind.
    out.totalOrders = r.integer("total_orders", kMaxCount);
    out.salesMinor = r.integer("sales_minor", kMaxAmountMinor);
    (void)r.integer("sales_orders", kMaxCount);
    out.completed = statsGroupOf(r, "completed");
    out.open = statsGroupOf(r, "open");
    out.closed = statsGroupOf(r, "closed");
    return out;
}

} // namespace pos
