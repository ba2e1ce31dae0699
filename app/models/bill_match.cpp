/*
 * Reads one found bill from JSON, taking the return window through two helpers that accept a null
 * or malformed object and answer "not open" or "no day" instead of throwing.
 */
#include "models/bill_match.h"

#include "utils/json.h"
#include "utils/json_reader.h"

namespace pos {

bool jsonTrue(const Json* object, const char* key)
{
    if (!object || !object->is_object()) {
        return false;
    }
    const auto it = object->find(key);
    // The type is tested before the value is taken, because get<bool> throws on other types.
    return it != object->end() && it->is_boolean() && it->get<bool>();
}

std::optional<QDate> returnWindowDay(const Json* window)
{
    if (!window || !window->is_object()) {
        return std::nullopt;
    }
    const auto it = window->find("closes_on");
    if (it == window->end() || !it->is_string()) {
        return std::nullopt;
    }
    // Cutting to ten characters drops any time part without a zone conversion:
    // "2024-05-31T20:00:00Z" gives 31 May everywhere.
    const QDate day = QDate::fromString(QString::fromStdString(it->get<std::string>()).left(10), Qt::ISODate);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

BillMatch BillMatch::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "BillMatch");
    BillMatch out;
    out.orderId = r.text("order_id");
    out.billNumber = r.text("bill_number");
    out.channel = r.text("channel");
    out.placedAt = r.time("placed_at").toLocalTime();
    out.totalMinor = r.optNumber("total_minor", kMaxAmountMinor).value_or(0);
    out.branchName = r.optText("branch_name");
    out.customerName = r.optText("customer_name");
    const Json* window = r.optObject("window");
    out.windowOpen = jsonTrue(window, "open");
    out.closesOn = returnWindowDay(window);
    return out;
}

} // namespace pos
