#include "models/transfer/stock_page.h"

#include "utils/json_reader.h"

#include <QRegularExpression>

namespace pos {

namespace {

// The cursor to the millisecond, rounded down: the parser rounds a finer
// fraction to the nearest millisecond, and a cursor moved forward skips the
// changes in between. Only digits past the third of the fraction go.
QDateTime cursorTime(const detail::JsonReader& r, const char* key)
{
    static const QRegularExpression finer(QStringLiteral("(T\\d\\d:\\d\\d:\\d\\d[.,]\\d{3})\\d+"));
    QString text = r.text(key);
    text.replace(finer, QStringLiteral("\\1"));
    const auto t = detail::parseIsoTime(text);
    if (!t) {
        r.fail(key, "is not an ISO-8601 time");
    }
    return *t;
}

} // namespace

StockLevel StockLevel::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "StockLevel");
    StockLevel s;
    s.variantId = r.text("variant_id");
    s.available = r.number("available", kMaxCount);
    s.reserved = r.optNumber("reserved", kMaxCount).value_or(0);
    s.inTransit = r.optNumber("in_transit", kMaxCount).value_or(0);
    s.reorderLevel = r.optNumber("reorder_level", kMaxCount);
    s.updatedAt = r.time("updated_at");
    return s;
}

StockPage StockPage::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "StockPage");
    StockPage p;
    p.items = r.objects<StockLevel>("items", &StockLevel::fromJson);
    p.nextSince = cursorTime(r, "next_since");
    p.nextCursor = r.optText("next_cursor");
    r.optBoolean("full"); // checked, not kept
    return p;
}

} // namespace pos
