/*
 * Builds a sales history answer from JSON, leaving each order and the stats object to their own
 * readers.
 */
#include "models/sales_data.h"

#include "utils/json_reader.h"

namespace pos {

SalesData SalesData::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesData");
    SalesData out;
    out.orders = r.objects<SalesOrder>("orders", &SalesOrder::fromJson);
    out.stats = SalesStats::fromJson(r.object("stats"));
    return out;
}

} // namespace pos
