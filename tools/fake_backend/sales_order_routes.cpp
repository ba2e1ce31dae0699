// Business customers' sales orders: the list by tab and search, one order,
// and a handover that invoices part of it.
#include "fake_backend/fake_backend.h"

#include <algorithm>

namespace fakebackend {

namespace {

std::string salesOrderText(const Json& order, const char* key)
{
    const Json v = order.value(key, Json());
    return v.is_string() ? v.get<std::string>() : std::string();
}

long long salesOrderNumberOf(const Json& object, const char* key)
{
    const Json v = object.value(key, Json());
    return v.is_number() ? v.get<long long>() : 0;
}

// Which statuses each tab of the till shows.
bool inSalesOrderTab(const std::string& tab, const std::string& status)
{
    if (tab == "open") {
        return status == "CONFIRMED" || status == "PARTIALLY_DISPATCHED";
    }
    if (tab == "quotes") {
        return status == "QUOTATION" || status == "DRAFT";
    }
    if (tab == "done") {
        return status == "DISPATCHED" || status == "CLOSED" || status == "CANCELLED";
    }
    return true;
}

bool matchesSalesOrder(const Json& order, const std::string& q)
{
    if (q.empty()) {
        return true;
    }
    const Json account = order.value("account", Json::object());
    for (const std::string& text : {salesOrderText(order, "so_number"), salesOrderText(order, "quote_number"),
             salesOrderText(order, "legal_name"), salesOrderText(order, "account_code"), salesOrderText(account, "legal_name"),
             salesOrderText(account, "account_code"), salesOrderText(order, "customer_po_ref")}) {
        if (wire::containsFolded(text, q)) {
            return true;
        }
    }
    return false;
}

// The share of a line's discount that `now` pieces get after `before`.
long long salesOrderDiscountPart(long long discount, long long ordered, long long before, long long now)
{
    return discount * (before + now) / ordered - discount * before / ordered;
}

// A moment after `previous`, so every change gives a new "updated_at".
std::string salesOrderStamp(const std::string& previous)
{
    Clock::time_point at = Clock::now();
    if (const auto before = wire::parseIso(previous); before && at <= *before) {
        at = *before + std::chrono::milliseconds(1);
    }
    return wire::isoUtc(at);
}

} // namespace

FakeBackend::Reply FakeBackend::salesOrders(const LoggedRequest& request)
{
    const std::string tab = request.queryValue("status").value_or("all");
    const std::string q = request.queryValue("q").value_or("");
    Json rows = Json::array();
    Json counts = {{"open", 0}, {"quotes", 0}, {"done", 0}, {"all", 0}};
    for (const Json& order : m_state.salesOrders) {
        if (!matchesSalesOrder(order, q)) {
            continue;
        }
        const std::string status = salesOrderText(order, "status");
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            if (inSalesOrderTab(it.key(), status)) {
                it.value() = it.value().get<long long>() + 1;
            }
        }
        if (inSalesOrderTab(tab, status)) {
            Json row = order;
            for (const char* key : {"items", "dispatches", "credit"}) {
                row.erase(key);
            }
            rows.push_back(row);
        }
    }
    return {200, Json{{"sales_orders", rows}, {"counts", counts}}};
}

FakeBackend::Reply FakeBackend::salesOrderDetail(const std::string& id)
{
    for (const Json& order : m_state.salesOrders) {
        if (salesOrderText(order, "id") == id) {
            return {200, order};
        }
    }
    return notFound("The sales order");
}

FakeBackend::Reply FakeBackend::dispatchSalesOrder(const std::string& id, const LoggedRequest& request)
{
    const auto found = std::find_if(
        m_state.salesOrders.begin(), m_state.salesOrders.end(), [&](const Json& o) { return salesOrderText(o, "id") == id; });
    if (found == m_state.salesOrders.end()) {
        return notFound("The sales order");
    }
    Json& order = *found;
    const Json body = request.json();
    if (!body.is_object() || !body.value("lines", Json()).is_array() || !body.value("payments", Json()).is_array()) {
        return {400, wire::errorBody("The handover is not complete.", "invalid")};
    }
    if (salesOrderText(body, "seen_updated_at") != salesOrderText(order, "updated_at")) {
        return {409, wire::errorBody("This order changed since it was read.", "stale")};
    }
    const std::string status = salesOrderText(order, "status");
    if (status != "CONFIRMED" && status != "PARTIALLY_DISPATCHED") {
        return {422, wire::errorBody("This order has nothing to hand over.", "not_open")};
    }

    // Check every line before changing any.
    std::map<std::string, long long> taking;
    long long pieces = 0;
    for (const Json& line : body["lines"]) {
        const std::string itemId = salesOrderText(line, "item_id");
        const long long n = salesOrderNumberOf(line, "quantity");
        const auto item = std::find_if(
            order["items"].begin(), order["items"].end(), [&](const Json& i) { return salesOrderText(i, "id") == itemId; });
        if (item == order["items"].end()) {
            return {422, wire::errorBody("A line is not on this order.", "unknown_line")};
        }
        const long long remaining = salesOrderNumberOf(*item, "quantity") - salesOrderNumberOf(*item, "dispatched_quantity");
        if (n < 0 || n > remaining) {
            return {422, wire::errorBody("More pieces than are still owed.", "too_many")};
        }
        taking[itemId] += n;
        pieces += n;
    }
    if (pieces == 0) {
        return {422, wire::errorBody("Hand over at least one piece.", "nothing")};
    }

    const bool includesTax = order.value("prices_include_tax", false);
    long long total = 0;
    for (Json& item : order["items"]) {
        const long long n = taking[salesOrderText(item, "id")];
        if (n == 0) {
            continue;
        }
        const long long before = salesOrderNumberOf(item, "dispatched_quantity");
        const long long net = salesOrderNumberOf(item, "unit_price_minor") * n
            - salesOrderDiscountPart(salesOrderNumberOf(item, "discount_minor"), salesOrderNumberOf(item, "quantity"), before, n);
        const long long bps = salesOrderNumberOf(item, "tax_rate_bps");
        total += includesTax ? net : net + (net * bps + 5000) / 10000;
        item["dispatched_quantity"] = before + n;
    }
    long long paid = 0;
    for (const Json& p : body["payments"]) {
        paid += salesOrderNumberOf(p, "amount_minor");
    }

    long long owed = 0;
    for (const Json& item : order["items"]) {
        owed += salesOrderNumberOf(item, "quantity") - salesOrderNumberOf(item, "dispatched_quantity");
    }
    order["dispatched_units"] = salesOrderNumberOf(order, "dispatched_units") + pieces;
    order["status"] = owed == 0 ? "DISPATCHED" : "PARTIALLY_DISPATCHED";
    order["updated_at"] = salesOrderStamp(salesOrderText(order, "updated_at"));
    const std::string invoice = "SINV-" + std::to_string(1001 + m_state.salesOrderHandovers.size());
    if (!order.value("dispatches", Json()).is_array()) {
        order["dispatches"] = Json::array();
    }
    order["dispatches"].push_back(Json{{"invoice_number", invoice}, {"total_minor", total},
        {"payment_status",
            paid >= total  ? "paid"
                : paid > 0 ? "partly_paid"
                           : "unpaid"}});
    m_state.salesOrderHandovers.push_back(body);
    return {200,
        Json{{"invoice_number", invoice}, {"total_minor", total}, {"paid_minor", paid}, {"due_minor", total - paid},
            {"status", order["status"]}}};
}

std::vector<Json> FakeBackend::demoSalesOrders()
{
    const Json lakshmi = {{"id", "acc_lakshmi"}, {"account_code", "BA-0001"}, {"legal_name", "Lakshmi Hotel & Caterers"},
        {"gstin", "29AAFFL1234K1Z2"}, {"credit_limit_minor", 5000000}};
    const auto line = [](const char* id, const char* sku, const char* name, long long qty, long long done, long long price,
                          long long discount, long long bps) {
        return Json{{"id", id}, {"sku", sku}, {"name", name}, {"quantity", qty}, {"dispatched_quantity", done},
            {"reserved_quantity", qty - done}, {"unit_price_minor", price}, {"discount_minor", discount}, {"tax_rate_bps", bps}};
    };
    return {
        {{"id", "so_001"}, {"so_number", "SO-2026-0001"}, {"quote_number", "QT-2026-0004"}, {"status", "CONFIRMED"},
            {"account", lakshmi}, {"customer_po_ref", "LH/PO/118"}, {"total_minor", 625000}, {"units", 30},
            {"dispatched_units", 0}, {"prices_include_tax", true}, {"credit_days", 15},
            {"credit", {{"outstanding_minor", 1250000}, {"available_minor", 3750000}}}, {"updated_at", "2026-12-14T05:30:00Z"},
            {"items",
                Json::array({line("soi_001", "ATTA-5KG", "Aashirvaad Atta 5 kg", 20, 0, 24500, 10000, 500),
                    line("soi_002", "OIL-1L", "Fortune Sunflower Oil 1 L", 10, 0, 14500, 0, 500)})},
            {"dispatches", Json::array()}},
        {{"id", "so_002"}, {"so_number", "SO-2026-0002"}, {"status", "PARTIALLY_DISPATCHED"}, {"account", lakshmi},
            {"total_minor", 294000}, {"units", 12}, {"dispatched_units", 4}, {"prices_include_tax", true}, {"credit_days", 15},
            {"updated_at", "2026-12-13T09:00:00Z"},
            {"items", Json::array({line("soi_003", "ATTA-5KG", "Aashirvaad Atta 5 kg", 12, 4, 24500, 0, 500)})},
            {"dispatches", Json::array({{{"invoice_number", "SINV-0901"}, {"total_minor", 98000}, {"payment_status", "paid"}}})}},
        {{"id", "so_003"}, {"quote_number", "QT-2026-0007"}, {"status", "QUOTATION"}, {"legal_name", "Lakshmi Hotel & Caterers"},
            {"account_code", "BA-0001"}, {"total_minor", 145000}, {"units", 10}, {"updated_at", "2026-12-14T08:00:00Z"},
            {"items", Json::array({line("soi_004", "OIL-1L", "Fortune Sunflower Oil 1 L", 10, 0, 14500, 0, 500)})}},
    };
}

} // namespace fakebackend
