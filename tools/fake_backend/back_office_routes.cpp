// The back-office endpoints: customers, accounts, sales history, returns,
// reports and the lists a till may show. Sales come from the uploads.
#include "fake_backend/fake_backend.h"
#include "fake_backend/office_books.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace fakebackend {

namespace {

long long integerOr(const Json& object, const char* key, long long fallback)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return fallback;
    }
    return object[key].get<long long>();
}

std::string textOr(const Json& object, const char* key, const std::string& fallback = {})
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return fallback;
    }
    return object[key].get<std::string>();
}

// The earliest time a period code ("today", "7d", "30d", "90d", "month")
// still shows.
std::optional<Clock::time_point> periodStart(const std::optional<std::string>& period)
{
    const auto now = Clock::now();
    if (period == "today") {
        return wire::parseIso(wire::isoDay(now));
    }
    if (period == "month") {
        return wire::parseIso(wire::isoDay(now).substr(0, 8) + "01");
    }
    for (const auto& [code, days] : {std::pair{"7d", 7}, {"30d", 30}, {"90d", 90}}) {
        if (period == code) {
            return now - std::chrono::hours(24 * days);
        }
    }
    return std::nullopt;
}

// A booked return as the till gets it: without what the backend
// keeps for itself.
Json returnAnswer(Json booked)
{
    booked.erase("request");
    booked.erase("terminal_id");
    return booked;
}

// Whether a record's "created_at" falls within the period code.
bool withinPeriod(const Json& record, const std::optional<std::string>& period)
{
    const auto start = periodStart(period);
    if (!start) {
        return true;
    }
    const auto at = wire::parseIso(textOr(record, "created_at"));
    return at && *at >= *start;
}

// Whether any of the record's text keys holds the search text.
bool matchesSearch(const Json& record, const std::string& q, std::initializer_list<const char*> keys)
{
    if (q.empty()) {
        return true;
    }
    for (const char* key : keys) {
        if (wire::containsFolded(textOr(record, key), q)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string FakeBackend::productName(const Json& line) const
{
    for (const Json& c : m_state.catalog) {
        if (textOr(c, "id") == textOr(line, "variant_id")) {
            return textOr(c, "name", textOr(line, "sku"));
        }
    }
    return textOr(line, "sku");
}

FakeBackend::Reply FakeBackend::notFound(const std::string& what)
{
    return {404, wire::errorBody(what + " was not found.", "not_found")};
}

const AcceptedSale* FakeBackend::findSale(const std::string& reference) const
{
    for (const auto& [eventId, sale] : m_state.acceptedSales) {
        if (sale.orderId == reference || sale.orderNumber == reference || eventId == reference
            || textOr(sale.payload, "invoice_number") == reference) {
            return &sale;
        }
    }
    return nullptr;
}

Json FakeBackend::orderRow(const AcceptedSale& sale) const
{
    long long items = 0;
    for (const Json& line : sale.payload.value("items", Json::array())) {
        items += integerOr(line, "quantity", 0);
    }
    const Json customer = sale.payload.value("customer", Json());
    return {{"id", sale.orderId}, {"number", textOr(sale.payload, "invoice_number", sale.orderNumber)}, {"channel", "pos"},
        {"status", "completed"}, {"payment_status", "paid"},
        {"placed_at", textOr(sale.payload, "created_at", wire::isoUtc(sale.receivedAt))},
        {"customer_name", customer.is_object() ? customer.value("name", Json()) : Json()}, {"items", items},
        {"total_minor", integerOr(sale.payload.value("totals", Json()), "total_minor", 0)}};
}

FakeBackend::Reply FakeBackend::backOffice(const LoggedRequest& request, TerminalRecord& terminal)
{
    const Segments& s = request.segments;
    const std::string& m = request.method;
    const std::string& what = s[1];
    const std::size_t n = s.size();

    if (what == "purchases" || what == "goods-receipts") {
        return purchaseRoutes(request);
    }
    if (what == "suppliers" || what == "supplier-bills" || what == "supplier-payments") {
        return supplierRoutes(request);
    }
    if (what == "label-requests") {
        return labelRequests(request);
    }
    if (std::optional<Reply> answer = accountRoutes(request)) {
        return *answer;
    }
    if (m == "GET") {
        if (what == "customers") {
            return n == 2 ? customers(request) : n == 3 ? customerDetail(s[2]) : notFound("The page");
        }
        if (what == "customer-accounts" && n == 4 && s[3] == "credit") {
            return accountCredit(s[2]);
        }
        if (what == "dashboard" && n == 2) {
            return dashboard();
        }
        if (what == "reports" && n == 2) {
            return reports(request);
        }
        if (what == "stock" && n == 3 && s[2] == "movements") {
            return stockMovements(request);
        }
        if (what == "orders") {
            return n == 2 ? orders(request) : n == 3 ? orderDetail(s[2]) : notFound("The page");
        }
        if (what == "returns") {
            if (n == 2) {
                return returnsList(request, terminal);
            }
            if (n == 3 && s[2] == "lookup") {
                return returnLookup(request);
            }
            if (n >= 4 && s[2] == "bills") {
                // A bill number keeps its "/" in the path: the rest is the reference.
                std::string reference = s[3];
                for (std::size_t i = 4; i < n; ++i) {
                    reference += "/" + s[i];
                }
                return returnBill(reference);
            }
            if (n == 3) {
                return returnDetail(s[2]);
            }
        }
        if (what == "purchase-returns" && n == 2) {
            return purchaseReturns(request);
        }
        if (what == "sales-orders" && n <= 3) {
            return n == 2 ? salesOrders(request) : salesOrderDetail(s[2]);
        }
    }
    if (m == "POST") {
        if (what == "returns" && n == 2) {
            return takeReturn(request, terminal);
        }
        if (what == "day-close" && n == 2) {
            return closeDay(request);
        }
        if (what == "sales-orders" && n == 4 && s[3] == "dispatch") {
            return dispatchSalesOrder(s[2], request);
        }
        if (what == "sales-orders" && n == 4 && (s[3] == "confirm" || s[3] == "cancel" || s[3] == "close-short")) {
            return salesOrderStep(s[2], s[3], request);
        }
        if (what == "sales-orders" && n == 2) {
            return createSalesOrder(request);
        }
        if (what == "wholesale" && n == 3 && s[2] == "quote") {
            return wholesaleQuote(request);
        }
    }
    return notFound("The page");
}

FakeBackend::Reply FakeBackend::customers(const LoggedRequest& request)
{
    if (const auto phone = request.queryValue("phone")) {
        Json found = Json::array();
        for (const Json& c : m_state.customers) {
            if (textOr(c, "phone") == *phone) {
                found.push_back(c);
            }
        }
        return {200, Json{{"customers", found}}};
    }
    const std::string q = request.queryValue("q").value_or("");
    const auto segment = request.queryValue("segment");
    std::map<std::string, long long> counts{{"all", 0}, {"regular", 0}, {"vip", 0}, {"new", 0}};
    Json list = Json::array();
    for (const Json& c : m_state.customers) {
        const std::string seg = textOr(c, "segment", "regular");
        const bool matches
            = q.empty() || wire::containsFolded(textOr(c, "name"), q) || wire::containsFolded(textOr(c, "phone"), q);
        if (!matches) {
            continue;
        }
        ++counts["all"];
        ++counts[seg];
        if (!segment || *segment == seg) {
            list.push_back(c);
        }
    }
    Json countJson = Json::object();
    for (const char* k : {"all", "regular", "vip", "new"}) {
        countJson[k] = counts[k];
    }
    return {200, Json{{"customers", list}, {"counts", countJson}}};
}

FakeBackend::Reply FakeBackend::customerDetail(const std::string& id)
{
    for (const Json& c : m_state.customers) {
        if (textOr(c, "id") == id) {
            return {200, c};
        }
    }
    return notFound("The customer");
}

FakeBackend::Reply FakeBackend::accountCredit(const std::string& accountId)
{
    const Json accounts = m_state.wholesale.value("accounts", Json::array());
    const auto account
        = std::find_if(accounts.begin(), accounts.end(), [&](const Json& a) { return textOr(a, "id") == accountId; });
    if (account == accounts.end()) {
        return notFound("The business account");
    }
    // What went on the account and was not paid is outstanding.
    long long outstanding = integerOr(*account, "opening_outstanding_minor", 0);
    for (const auto& [eventId, sale] : m_state.acceptedSales) {
        if (textOr(sale.payload, "customer_account_id") != accountId) {
            continue;
        }
        for (const Json& p : sale.payload.value("payments", Json::array())) {
            if (textOr(p, "method") == "on_account") {
                outstanding += integerOr(p, "amount_minor", 0);
            }
        }
    }
    outstanding += handoverDues(m_state, accountId);
    outstanding -= receivedOnAccount(accountId);
    Json answer = {{"outstanding_minor", outstanding}, {"overdue_minor", 0}};
    const Json limit = account->value("credit_limit_minor", Json());
    answer["credit_limit_minor"] = limit;
    answer["available_minor"] = limit.is_number() ? Json(limit.get<long long>() - outstanding) : Json();
    if (textOr(*account, "status", "active") != "active") {
        answer["blocked_reason"] = "This account is on hold: " + textOr(*account, "hold_reason", "ask the office") + ".";
    } else if (limit.is_number() && limit.get<long long>() - outstanding <= 0) {
        answer["blocked_reason"] = "This account has used up its credit limit.";
    } else {
        answer["blocked_reason"] = nullptr;
    }
    return {200, answer};
}

FakeBackend::Reply FakeBackend::dashboard()
{
    // Days are UTC days here; a plain date is what the till reads as its
    // local midnight.
    const auto now = Clock::now();
    const auto day = std::chrono::hours(24);
    const std::string today = wire::isoDay(now);
    const std::string yesterday = wire::isoDay(now - day);
    struct Figures {
        long long sales = 0;
        long long orders = 0;
        std::set<std::string> customers;
    } todays, yesterdays;
    std::map<std::string, long long> byDay;
    std::map<std::string, long long> byMethod;
    struct Top {
        std::string name;
        long long quantity = 0;
        long long sales = 0;
    };
    std::map<std::string, Top> tops;
    std::vector<std::pair<std::string, Json>> bills;
    const std::string topsFrom = wire::isoDay(now - 29 * day);
    const VariantIndex variants = indexVariants(m_state.catalog);
    for (const auto& [eventId, sale] : m_state.acceptedSales) {
        const std::string placed = textOr(sale.payload, "created_at", wire::isoUtc(sale.receivedAt));
        const std::string placedDay = placed.substr(0, 10);
        const long long total = integerOr(sale.payload.value("totals", Json()), "total_minor", 0);
        const Json customer = sale.payload.value("customer", Json());
        const std::string phone = textOr(customer, "phone");
        const Json payments = sale.payload.value("payments", Json::array());
        long long items = 0;
        for (const Json& line : sale.payload.value("items", Json::array())) {
            items += integerOr(line, "quantity", 0);
            if (placedDay >= topsFrom) {
                Top& t = tops[textOr(line, "variant_id")];
                if (t.name.empty()) {
                    const auto item = variants.find(textOr(line, "variant_id"));
                    t.name = item == variants.end() ? textOr(line, "sku") : textOr(*item->second, "name");
                }
                t.name = textOr(line, "name", t.name);
                t.quantity += integerOr(line, "quantity", 0);
                t.sales += integerOr(line, "line_total_minor", 0);
            }
        }
        byDay[placedDay] += total;
        Figures* f = placedDay == today ? &todays : placedDay == yesterday ? &yesterdays : nullptr;
        if (f) {
            f->sales += total;
            ++f->orders;
            if (!phone.empty()) {
                f->customers.insert(phone);
            }
        }
        Json method = nullptr;
        if (payments.size() == 1) {
            method = textOr(payments[0], "method", "other");
        } else if (payments.size() > 1) {
            method = "split";
        }
        if (placedDay == today && !method.is_null()) {
            byMethod[method.get<std::string>()] += total;
        }
        bills.emplace_back(placed,
            Json{{"number", textOr(sale.payload, "invoice_number", sale.orderNumber)}, {"placed_at", placed},
                {"customer", customer.is_object() ? customer.value("name", Json()) : Json()}, {"items", items},
                {"total_minor", total}, {"payment", method}});
    }
    const auto point = [](const std::string& date, long long amount) { return Json{{"date", date}, {"sales_minor", amount}}; };
    const auto sumDays = [&byDay](const std::string& from, const std::string& until) {
        long long sum = 0;
        for (auto it = byDay.lower_bound(from); it != byDay.end() && it->first < until; ++it) {
            sum += it->second;
        }
        return sum;
    };
    Json daily = Json::array();
    for (int n = 29; n >= 0; --n) {
        const std::string d = wire::isoDay(now - n * day);
        daily.push_back(point(d, sumDays(d, d + "~")));
    }
    // Weeks start on Monday, months on the 1st.
    const std::time_t secs = Clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    const int sinceMonday = (utc.tm_wday + 6) % 7;
    Json weekly = Json::array();
    for (int n = 11; n >= 0; --n) {
        const auto start = now - (sinceMonday + 7 * n) * day;
        weekly.push_back(point(wire::isoDay(start), sumDays(wire::isoDay(start), wire::isoDay(start + 7 * day))));
    }
    Json monthly = Json::array();
    for (int n = 11; n >= 0; --n) {
        int year = utc.tm_year + 1900;
        int month = utc.tm_mon + 1 - n;
        while (month < 1) {
            month += 12;
            --year;
        }
        char first[32];
        char next[32];
        std::snprintf(first, sizeof first, "%04d-%02d-01", year, month);
        std::snprintf(next, sizeof next, "%04d-%02d-01", month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1);
        monthly.push_back(point(first, sumDays(first, next)));
    }
    Json modes = Json::array();
    for (const auto& [method, amount] : byMethod) {
        modes.push_back({{"method", method}, {"amount_minor", amount}});
    }
    std::stable_sort(bills.begin(), bills.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Json recent = Json::array();
    for (std::size_t i = 0; i < bills.size() && i < 8; ++i) {
        recent.push_back(bills[i].second);
    }
    std::vector<std::pair<std::string, Top>> ranked(tops.begin(), tops.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second.quantity != b.second.quantity ? a.second.quantity > b.second.quantity : a.second.sales > b.second.sales;
    });
    Json top = Json::array();
    for (std::size_t i = 0; i < ranked.size() && i < 5; ++i) {
        top.push_back({{"variant_id", ranked[i].first}, {"name", ranked[i].second.name}, {"quantity", ranked[i].second.quantity},
            {"sales_minor", ranked[i].second.sales}});
    }
    long long inventory = 0;
    for (const auto& [variant, level] : m_state.stock) {
        if (const auto item = variants.find(variant); item != variants.end()) {
            inventory += integerOr(level, "available", 0) * integerOr(*item->second, "price_minor", 0);
        }
    }
    // Counted as the inventory page counts: an item out of stock (none
    // without a stock row) or at or below its reorder level.
    long long lowStock = 0;
    for (const Json& item : m_state.catalog) {
        const auto level = m_state.stock.find(textOr(item, "id"));
        const long long available = level == m_state.stock.end() ? 0 : integerOr(level->second, "available", 0);
        const Json reorder = level == m_state.stock.end() ? Json() : level->second.value("reorder_level", Json());
        if (available <= 0 || (reorder.is_number() && available <= reorder.get<long long>())) {
            ++lowStock;
        }
    }
    const auto dayJson = [](const Figures& f) {
        return Json{{"sales_minor", f.sales}, {"orders", f.orders}, {"customers", (long long)f.customers.size()}};
    };
    return {200,
        Json{{"today", dayJson(todays)}, {"yesterday", dayJson(yesterdays)}, {"date", today},
            {"inventory_value_minor", inventory}, {"low_stock_items", lowStock}, {"pending_returns", 0}, {"daily", daily},
            {"weekly", weekly}, {"monthly", monthly}, {"payment_methods_today", modes}, {"recent_bills", recent},
            {"top_products", top}, {"top_products_days", 30}}};
}

FakeBackend::Reply FakeBackend::reports(const LoggedRequest& request)
{
    const auto from = request.queryValue("date_from");
    const auto to = request.queryValue("date_to");
    const auto start = from ? wire::parseIso(*from) : periodStart(request.queryValue("period"));
    const auto end = to ? wire::parseIso(*to) : std::nullopt;
    if ((from && !start) || (to && !end)) {
        return {400, wire::errorBody("The report dates are not ISO-8601 days.", "bad_request")};
    }
    const auto now = Clock::now();
    // The period ends with its last day; the one before it is as long and
    // ends where it starts. A period without a start has none before it.
    const std::optional<Clock::time_point> until
        = end ? std::optional<Clock::time_point>(*end + std::chrono::hours(24)) : std::nullopt;
    const std::optional<Clock::time_point> previousFrom
        = start ? std::optional<Clock::time_point>(*start - (until.value_or(now) - *start)) : std::nullopt;
    const auto inCurrent = [&](Clock::time_point at) { return (!start || at >= *start) && (!until || at < *until); };
    const auto inPrevious = [&](Clock::time_point at) { return start && at >= *previousFrom && at < *start; };

    struct Sums {
        long long orders = 0;
        long long items = 0;
        long long subtotal = 0;
        long long discount = 0;
        long long tax = 0;
        long long sales = 0;
    } current, previous;
    std::map<std::string, long long> byDay;
    std::map<std::string, long long> byMethod;
    std::map<std::string, long long> byCategory;
    const VariantIndex variants = indexVariants(m_state.catalog);
    const auto categoryOf = [&variants](const std::string& variantId) {
        const auto item = variants.find(variantId);
        return item == variants.end() ? std::string("Other") : textOr(*item->second, "category_name", "Other");
    };
    for (const auto& [eventId, sale] : m_state.acceptedSales) {
        const auto placed = wire::parseIso(textOr(sale.payload, "created_at")).value_or(sale.receivedAt);
        const bool counted = inCurrent(placed);
        if (!counted && !inPrevious(placed)) {
            continue;
        }
        Sums& sums = counted ? current : previous;
        const Json t = sale.payload.value("totals", Json::object());
        ++sums.orders;
        sums.subtotal += integerOr(t, "subtotal_minor", 0);
        sums.discount += integerOr(t, "discount_minor", 0);
        sums.tax += integerOr(t, "tax_minor", 0);
        sums.sales += integerOr(t, "total_minor", 0);
        for (const Json& line : sale.payload.value("items", Json::array())) {
            sums.items += integerOr(line, "quantity", 0);
            if (counted) {
                byCategory[categoryOf(textOr(line, "variant_id"))] += integerOr(line, "line_total_minor", 0);
            }
        }
        if (!counted) {
            continue;
        }
        byDay[wire::isoDay(placed)] += integerOr(t, "total_minor", 0);
        for (const Json& p : sale.payload.value("payments", Json::array())) {
            byMethod[textOr(p, "method", "other")] += integerOr(p, "amount_minor", 0);
        }
    }
    // Goods that came back count against the period they came back in: the
    // sales, the tax and the items are net of them, and money paid back
    // leaves its method.
    const std::vector<std::vector<ReturnedPart>> parts = returnedParts(m_state);
    for (std::size_t i = 0; i < m_state.bookedReturns.size(); ++i) {
        const Json& booked = m_state.bookedReturns[i];
        const auto at = wire::parseIso(textOr(booked, "created_at"));
        if (!at || (!inCurrent(*at) && !inPrevious(*at))) {
            continue;
        }
        Sums& sums = inCurrent(*at) ? current : previous;
        const long long credit = integerOr(booked, "credit_minor", 0);
        long long tax = 0;
        for (const ReturnedPart& part : parts[i]) {
            tax += part.taxMinor;
            sums.items -= part.quantity;
        }
        sums.sales -= credit;
        sums.tax -= tax;
        sums.subtotal -= credit - tax;
        if (!inCurrent(*at)) {
            continue;
        }
        byDay[wire::isoDay(*at)] -= credit;
        for (const ReturnedPart& part : parts[i]) {
            byCategory[categoryOf(part.variantId)] -= part.amountMinor;
        }
        for (const Json& refund : booked.value("refunds", Json::array())) {
            const std::string method = textOr(refund, "payout_method");
            if (method == "cash" || method == "card" || method == "upi") {
                byMethod[method] -= integerOr(refund, "amount_minor", 0);
            }
        }
    }
    const auto totalsOf = [](const Sums& sums) {
        return Json{{"orders", sums.orders}, {"items", sums.items}, {"subtotal_minor", sums.subtotal},
            {"discount_minor", sums.discount}, {"tax_minor", sums.tax}, {"sales_minor", sums.sales},
            {"gross_profit_minor", 0}, {"avg_bill_minor", sums.orders ? sums.sales / sums.orders : 0}};
    };
    Json points = Json::array();
    for (const auto& [dayText, amount] : byDay) {
        points.push_back({{"start", dayText + "T00:00:00"}, {"sales_minor", amount}});
    }
    Json categories = Json::array();
    for (const auto& [name, amount] : byCategory) {
        categories.push_back({{"name", name}, {"amount_minor", amount}});
    }
    Json modes = Json::array();
    for (const auto& [method, amount] : byMethod) {
        modes.push_back({{"method", method}, {"amount_minor", amount}});
    }
    Json channel = {{"channel", "pos"}, {"orders", current.orders}, {"items", current.items},
        {"subtotal_minor", current.subtotal}, {"discount_minor", current.discount}, {"tax_minor", current.tax},
        {"net_minor", current.sales}};
    return {200,
        Json{{"trend", {{"unit", "day"}, {"points", points}}}, {"branch_name", m_state.branchName},
            {"date_from", start ? wire::isoDay(*start) : std::string("2020-01-01")},
            {"date_to", end ? wire::isoDay(*end) : wire::isoDay(now)}, {"totals", totalsOf(current)},
            {"previous", totalsOf(previous)}, {"categories", categories}, {"payment_modes", modes},
            {"channels", Json::array({channel})}}};
}

FakeBackend::Reply FakeBackend::stockMovements(const LoggedRequest& request)
{
    long long limit = 50;
    try {
        limit = std::stoll(request.queryValue("limit").value_or("50"));
    } catch (...) {
    }
    const auto group = request.queryValue("group");
    std::vector<Json> all = m_state.stockMovements;
    const VariantIndex variants = indexVariants(m_state.catalog);
    const auto nameOf = [&variants](const std::string& variantId, const std::string& fallback) {
        const auto item = variants.find(variantId);
        return item == variants.end() ? fallback : textOr(*item->second, "name", fallback);
    };
    for (const auto& eventId : m_state.acceptedOrder) {
        const AcceptedSale& sale = m_state.acceptedSales.at(eventId);
        for (const Json& line : sale.payload.value("items", Json::array())) {
            all.push_back({{"id", sale.orderId + "-" + textOr(line, "variant_id")}, {"variant_id", textOr(line, "variant_id")},
                {"sku", textOr(line, "sku")}, {"product_name", nameOf(textOr(line, "variant_id"), textOr(line, "sku"))},
                {"group", "sale"}, {"type", "sale"}, {"quantity", -integerOr(line, "quantity", 0)},
                {"reference", textOr(sale.payload, "invoice_number")},
                {"created_at", textOr(sale.payload, "created_at", wire::isoUtc(sale.receivedAt))}});
        }
    }
    // Returned goods put back on the shelf.
    const std::vector<std::vector<ReturnedPart>> parts = returnedParts(m_state);
    for (std::size_t i = 0; i < m_state.bookedReturns.size(); ++i) {
        const Json& booked = m_state.bookedReturns[i];
        for (const ReturnedPart& part : parts[i]) {
            if (part.restocked) {
                all.push_back({{"id", textOr(booked, "id") + "-" + part.variantId}, {"variant_id", part.variantId},
                    {"product_name", nameOf(part.variantId, part.variantId)}, {"group", "return"}, {"type", "return"},
                    {"quantity", part.quantity}, {"reference", textOr(booked, "return_number")},
                    {"created_at", textOr(booked, "created_at")}});
            }
        }
    }
    // Newest first; ISO texts of one form sort as their times do.
    std::stable_sort(
        all.begin(), all.end(), [](const Json& a, const Json& b) { return textOr(a, "created_at") > textOr(b, "created_at"); });
    Json movements = Json::array();
    for (const Json& m : all) {
        if (static_cast<long long>(movements.size()) >= limit) {
            break;
        }
        if (!group || textOr(m, "group") == *group) {
            movements.push_back(m);
        }
    }
    return {200, Json{{"movements", movements}}};
}

FakeBackend::Reply FakeBackend::orders(const LoggedRequest& request)
{
    const std::string q = request.queryValue("q").value_or("");
    const auto status = request.queryValue("status");
    const auto start = periodStart(request.queryValue("period"));
    long long limit = 100;
    try {
        limit = std::max(1LL, std::stoll(request.queryValue("limit").value_or("100")));
    } catch (...) {
    }
    const std::map<std::string, long long> credited = creditedByOrder(m_state);
    Json rows = Json::array();
    long long salesMinor = 0;
    long long count = 0;
    // A till's bills are done when booked: completed, or closed once refunded.
    Json groups = Json::object();
    for (const char* g : {"completed", "open", "closed"}) {
        groups[g] = {{"orders", 0}, {"amount_minor", 0}};
    }
    for (auto it = m_state.acceptedOrder.rbegin(); it != m_state.acceptedOrder.rend(); ++it) {
        const AcceptedSale& sale = m_state.acceptedSales.at(*it);
        Json row = orderRow(sale);
        const long long total = row["total_minor"].get<long long>();
        const auto back = credited.find(sale.orderId);
        const auto [state, payment] = billStatusAfterReturns(total, back == credited.end() ? 0 : back->second);
        row["status"] = state;
        row["payment_status"] = payment;
        const std::string group = state == "completed" ? "completed" : "closed";
        const auto placed = wire::parseIso(row["placed_at"].get<std::string>()).value_or(sale.receivedAt);
        const std::string name = row["customer_name"].is_string() ? row["customer_name"].get<std::string>() : "";
        const std::string phone = textOr(sale.payload.value("customer", Json()), "phone");
        if ((start && placed < *start) || (status && *status != group)
            || !(q.empty() || wire::containsFolded(row["number"], q) || wire::containsFolded(name, q)
                || wire::containsFolded(phone, q))) {
            continue;
        }
        ++count;
        salesMinor += total;
        groups[group]["orders"] = groups[group]["orders"].get<long long>() + 1;
        groups[group]["amount_minor"] = groups[group]["amount_minor"].get<long long>() + total;
        if (static_cast<long long>(rows.size()) < limit) {
            rows.push_back(row);
        }
    }
    return {200,
        Json{{"orders", rows},
            {"stats",
                {{"total_orders", count}, {"sales_minor", salesMinor}, {"sales_orders", 0}, {"completed", groups["completed"]},
                    {"open", groups["open"]}, {"closed", groups["closed"]}}}}};
}

FakeBackend::Reply FakeBackend::orderDetail(const std::string& id)
{
    const AcceptedSale* sale = findSale(id);
    if (!sale) {
        return notFound("The order");
    }
    const Json& p = sale->payload;
    const Json t = p.value("totals", Json::object());
    Json items = Json::array();
    for (const Json& line : p.value("items", Json::array())) {
        items.push_back({{"name", productName(line)}, {"sku", textOr(line, "sku")}, {"quantity", integerOr(line, "quantity", 0)},
            {"unit_price_minor", integerOr(line, "unit_price_minor", 0)},
            {"line_total_minor", integerOr(line, "line_total_minor", 0)}});
    }
    Json payments = Json::array();
    for (const Json& pay : p.value("payments", Json::array())) {
        payments.push_back({{"method", textOr(pay, "method", "cash")}, {"amount_minor", integerOr(pay, "amount_minor", 0)},
            {"status", "captured"}, {"reference", pay.value("reference", Json())}});
    }
    // What came back on the bill, and how it was paid back.
    long long credited = 0;
    for (const Json& booked : m_state.bookedReturns) {
        if (textOr(booked.value("request", Json::object()), "order_id") != sale->orderId) {
            continue;
        }
        credited += integerOr(booked, "credit_minor", 0);
        for (const Json& refund : booked.value("refunds", Json::array())) {
            const std::string method = textOr(refund, "payout_method", "cash");
            payments.push_back({{"method", method == "store_credit" ? "wallet" : method},
                {"amount_minor", integerOr(refund, "amount_minor", 0)}, {"status", "refunded"},
                {"reference", textOr(booked, "return_number")}});
        }
    }
    const Json row = orderRow(*sale);
    const auto [state, payment] = billStatusAfterReturns(row["total_minor"].get<long long>(), credited);
    return {200,
        Json{{"number", row["number"]}, {"channel", "pos"}, {"status", state}, {"payment_status", payment},
            {"placed_at", row["placed_at"]}, {"customer", p.value("customer", Json())}, {"notes", p.value("notes", Json())},
            {"subtotal_minor", integerOr(t, "subtotal_minor", 0)}, {"discount_minor", integerOr(t, "discount_minor", 0)},
            {"tax_minor", integerOr(t, "tax_minor", 0)}, {"total_minor", integerOr(t, "total_minor", 0)},
            {"paid_minor", integerOr(t, "total_minor", 0)}, {"refunded_minor", credited}, {"items", items},
            {"payments", payments}}};
}

FakeBackend::Reply FakeBackend::returnsList(const LoggedRequest& request, const TerminalRecord& terminal)
{
    const auto kind = request.queryValue("kind");
    const auto period = request.queryValue("period");
    const std::string q = request.queryValue("q").value_or("");
    const bool mine = request.queryValue("mine") == "true";
    Json list = Json::array();
    long long returns = 0;
    long long exchanges = 0;
    // Newest first.
    for (auto it = m_state.bookedReturns.rbegin(); it != m_state.bookedReturns.rend(); ++it) {
        const Json& r = *it;
        if (!withinPeriod(r, period) || !matchesSearch(r, q, {"return_number", "bill_number", "customer_name", "customer_phone"})
            || (mine && textOr(r, "terminal_id") != terminal.id)) {
            continue;
        }
        // The counts cover both kinds, whichever tab asks.
        (textOr(r, "kind") == "exchange" ? exchanges : returns) += 1;
        if ((kind && textOr(r, "kind") != *kind) || list.size() >= 100) {
            continue;
        }
        list.push_back(returnAnswer(r));
    }
    return {200, Json{{"returns", list}, {"counts", {{"returns", returns}, {"exchanges", exchanges}}}}};
}

FakeBackend::Reply FakeBackend::returnDetail(const std::string& id)
{
    for (const Json& r : m_state.bookedReturns) {
        if (textOr(r, "id") == id) {
            return {200, returnAnswer(r)};
        }
    }
    return notFound("The return");
}

FakeBackend::Reply FakeBackend::purchaseReturns(const LoggedRequest& request) const
{
    const auto period = request.queryValue("period");
    const std::string q = request.queryValue("q").value_or("");
    Json list = Json::array();
    for (const Json& r : m_state.purchaseReturns) {
        if (list.size() < 100 && withinPeriod(r, period)
            && matchesSearch(r, q, {"return_number", "supplier_name", "grn_number"})) {
            list.push_back(r);
        }
    }
    return {200, Json{{"purchase_returns", list}}};
}

FakeBackend::Reply FakeBackend::closeDay(const LoggedRequest& request)
{
    const Json body = request.json();
    if (!body.is_object()) {
        return {400, wire::errorBody("The day close must be a JSON object.", "bad_request")};
    }
    m_state.dayCloses.push_back(body);
    return {200, Json{{"ok", true}}};
}

} // namespace fakebackend
