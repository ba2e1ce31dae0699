#include "models/sales_data.h"

#include "utils/json_reader.h"

namespace pos {

SalesData SalesData::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesData");
    SalesData out;
    out.orders = r.objects<SalesOrder>("orders", &SalesOrder::fromJson);
    const Json* stats = r.optObject("stats");
    if (!stats) {
        r.fail("stats", "is missing");
    }
    out.stats = SalesStats::fromJson(*stats);
    return out;
}

} // namespace pos
