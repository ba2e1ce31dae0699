#include "models/transfer/stock_page.h"

#include "utils/json_reader.h"

namespace pos {

StockLevel StockLevel::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "StockLevel");
    StockLevel s;
    s.variantId = r.text("variant_id");
    s.available = r.number("available");
    s.reserved = r.optNumber("reserved").value_or(0);
    s.inTransit = r.optNumber("in_transit").value_or(0);
    s.reorderLevel = r.optNumber("reorder_level");
    s.updatedAt = r.time("updated_at");
    return s;
}

StockPage StockPage::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "StockPage");
    StockPage p;
    p.items = r.objects<StockLevel>("items", &StockLevel::fromJson);
    p.nextSince = r.time("next_since");
    p.nextCursor = r.optText("next_cursor");
    r.optBoolean("full"); // checked, not kept
    return p;
}

} // namespace pos
