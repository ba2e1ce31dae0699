// The figures of the branch's trade: the dashboard, the reports and the
// customers, each read from the office's one reckoning of the bills and
// returns (office_ledger.h).
#include "fake_backend/fake_backend.h"
#include "fake_backend/office_books.h"
#include "fake_backend/office_ledger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace fakebackend {

namespace {

// A missing key, a non-object or a non-number counts as 0, so sums over uneven records go on. The
// key is tested before it is indexed because a const object must not be indexed by an absent key.
long long tradeInteger(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return 0;
    }
    return object[key].get<long long>();
}

// The fallback stands in for an absent or non-text value only; an empty string that is present
// comes back empty.
std::string tradeText(const Json& object, const char* key, const std::string& fallback = {})
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return fallback;
    }
    return object[key].get<std::string>();
}

// Sales by UTC day of the ledger's entries.
std::map<std::string, long long> tradeSalesByDay(const std::vector<LedgerEntry>& entries)
{
    // ISO days sort as text in date order, which lets the dashboard add up ranges with
    // lower_bound. A day without entries has no key.
    std::map<std::string, long long> byDay;
    for (const LedgerEntry& e : entries) {
        byDay[wire::isoDay(e.at)] += e.salesMinor;
    }
    return byDay;
}

} // namespace

// A phone query takes precedence: it compares the whole phone text, ignores q and segment, and
// answers without counts. Otherwise q narrows by name or phone, and segment then narrows the list
// alone.
FakeBackend::Reply FakeBackend::customers(const LoggedRequest& request)
{
    const std::vector<Json> all = customerRecords(m_state, Clock::now());
    if (const auto phone = request.queryValue("phone")) {
        Json found = Json::array();
        for (const Json& c : all) {
            if (tradeText(c, "phone") == *phone) {
                found.push_back(withBusinessCredit(c));
            }
        }
        return {200, Json{{"customers", found}}};
    }
    const std::string q = request.queryValue("q").value_or("");
    const auto segment = request.queryValue("segment");
    // Seeded with zeros so that each of the four counts is sent even when nothing matches. A
    // segment outside these names still adds to "all" but gets no count of its own in the reply.
    std::map<std::string, long long> counts{{"all", 0}, {"regular", 0}, {"vip", 0}, {"new", 0}};
    Json list = Json::array();
    for (const Json& c : all) {
        const std::string seg = tradeText(c, "segment", "regular");
        const bool matches
            = q.empty() || wire::containsFolded(tradeText(c, "name"), q) || wire::containsFolded(tradeText(c, "phone"), q);
        if (!matches) {
            continue;
        }
        // Counted before the segment filter, so the counts don't change with the chosen segment.
        // With two regular matches and one vip, segment=vip lists one customer while the counts
        // stay at all 3, regular 2, vip 1.
        ++counts["all"];
        ++counts[seg];
        if (!segment || *segment == seg) {
            list.push_back(withBusinessCredit(c));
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
    // The records are worked out afresh for each call, and the first one with this id answers.
    for (const Json& c : customerRecords(m_state, Clock::now())) {
        if (tradeText(c, "id") == id) {
            return {200, withBusinessCredit(c)};
        }
    }
    return notFound("The customer");
}

// Works on its own copy, so the credit figures go into the reply and not into the caller's record.
Json FakeBackend::withBusinessCredit(Json customer) const
{
    // A customer whose business is absent or null passes through unchanged, without a credit
    // block.
    if (!customer.value("business", Json()).is_object()) {
        return customer;
    }
    // Accounts point to customers by customer_id, so all of them are walked. Each match writes the
    // block anew, which leaves the last matching account's figures.
    for (const Json& a : m_state.wholesale.value("accounts", Json::array())) {
        if (tradeText(a, "customer_id") == tradeText(customer, "id")) {
            const Json credit = accountCredit(tradeText(a, "id")).body;
            // Amounts owed default to 0, but a missing available amount stays null, so it can be
            // told from a credit that is used up.
            customer["business"]["credit"] = {{"outstanding_minor", credit.value("outstanding_minor", Json(0))},
                {"overdue_minor", credit.value("overdue_minor", Json(0))},
                {"available_minor", credit.value("available_minor", Json())}};
        }
    }
    return customer;
}

// The clock, the ledger and the bills are each read once here, so every figure in the reply speaks
// of the same moment even when a request runs across midnight.
FakeBackend::Reply FakeBackend::dashboard()
{
    // Days are UTC days here; a plain date is what the till reads as its
    // local midnight.
    const auto now = Clock::now();
    const auto day = std::chrono::hours(24);
    const std::string today = wire::isoDay(now);
    const auto todayStart = wire::parseIso(today).value_or(now);
    const std::vector<LedgerEntry> entries = ledgerEntries(m_state);
    const std::vector<OfficeBill> bills = officeBills(m_state, now);
    // The window is half-open, from midnight up to but not including the next, so a bill placed
    // exactly at midnight belongs to one day only.
    const auto dayJson = [&](Clock::time_point from) {
        const LedgerSums sums = sumLedger(entries, from, from + day);
        // Customers are counted as distinct phones: two bills under one phone make one customer,
        // and a bill without a phone adds none.
        std::set<std::string> phones;
        for (const OfficeBill& b : bills) {
            const std::string phone = tradeText(b.sale->payload.value("customer", Json()), "phone");
            if (b.placed >= from && b.placed < from + day && !phone.empty()) {
                phones.insert(phone);
            }
        }
        return Json{{"sales_minor", sums.salesMinor}, {"orders", sums.orders}, {"customers", (long long)phones.size()}};
    };

    const std::map<std::string, long long> byDay = tradeSalesByDay(entries);
    const auto point = [](const std::string& date, long long amount) { return Json{{"date", date}, {"sales_minor", amount}}; };
    // Adds the days from the first date up to but not including the second, comparing the keys as
    // text. An empty range gives 0.
    const auto sumDays = [&byDay](const std::string& from, const std::string& until) {
        long long sum = 0;
        for (auto it = byDay.lower_bound(from); it != byDay.end() && it->first < until; ++it) {
            sum += it->second;
        }
        return sum;
    };
    Json daily = Json::array();
    // Thirty points, oldest first and today last; a day without sales still gets its point, with
    // 0.
    for (int n = 29; n >= 0; --n) {
        const std::string d = wire::isoDay(now - n * day);
        // The tilde sorts after every digit, so the range holds just the one day: "2024-03-05" is
        // below "2024-03-05~", and "2024-03-06" is above it.
        daily.push_back(point(d, sumDays(d, d + "~")));
    }
    // Weeks start on Monday, months on the 1st.
    const std::time_t secs = Clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    // tm_wday counts from Sunday as 0, so Wednesday gives (3 + 6) % 7 = 2 days since Monday, and
    // Sunday gives 6 instead of starting a new week.
    const int sinceMonday = (utc.tm_wday + 6) % 7;
    Json weekly = Json::array();
    for (int n = 11; n >= 0; --n) {
        // The start keeps the time of day of now, which isoDay then drops. With n at 0 this is the
        // current, still unfinished week.
        const auto start = now - (sinceMonday + 7 * n) * day;
        weekly.push_back(point(wire::isoDay(start), sumDays(wire::isoDay(start), wire::isoDay(start + 7 * day))));
    }
    Json monthly = Json::array();
    for (int n = 11; n >= 0; --n) {
        int year = utc.tm_year + 1900;
        // Falls to zero or below when the count reaches back past January. In February with n at
        // 11 it is -9, which the loop turns into 3, March of the year before.
        int month = utc.tm_mon + 1 - n;
        while (month < 1) {
            month += 12;
            --year;
        }
        char first[32];
        char next[32];
        std::snprintf(first, sizeof first, "%04d-%02d-01", year, month);
        // The first of the next month is the excluded end, so month lengths never matter; December
        // rolls over to January of the next year.
        std::snprintf(next, sizeof next, "%04d-%02d-01", month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1);
        monthly.push_back(point(first, sumDays(first, next)));
    }

    // Sorting pointers spares copying the bills; they hold only while the bills vector is left
    // unchanged.
    std::vector<const OfficeBill*> newest;
    for (const OfficeBill& b : bills) {
        newest.push_back(&b);
    }
    std::stable_sort(
        newest.begin(), newest.end(), [](const OfficeBill* a, const OfficeBill* b) { return a->placedAt > b->placedAt; });
    Json recent = Json::array();
    for (std::size_t i = 0; i < newest.size() && i < 8; ++i) {
        const OfficeBill& b = *newest[i];
        const Json customer = b.sale->payload.value("customer", Json());
        // Counts pieces, not lines: a line of 3 and a line of 2 make 5 items.
        long long items = 0;
        for (const Json& line : b.sale->payload.value("items", Json::array())) {
            items += tradeInteger(line, "quantity");
        }
        // A bill without an invoice number is shown under its order number.
        recent.push_back({{"number", tradeText(b.sale->payload, "invoice_number", b.sale->orderNumber)},
            {"placed_at", b.placedAt}, {"customer", customer.is_object() ? customer.value("name", Json()) : Json()},
            {"items", items}, {"total_minor", b.totalMinor}, {"payment", b.paymentCode}});
    }

    // The best sellers of the last 30 days, net of what came back.
    struct Top {
        std::string name;
        long long quantity = 0;
        long long sales = 0;
    };
    // Grouped by variant id, so lines sold under different names still add up to one product.
    std::map<std::string, Top> tops;
    const VariantIndex variants = indexVariants(m_state.catalog);
    // Starts at UTC midnight 29 days back, which together with today makes the 30 days reported
    // below.
    const auto topsFrom = wire::parseIso(wire::isoDay(now - 29 * day)).value_or(now);
    for (const LedgerEntry& e : entries) {
        if (e.at < topsFrom) {
            continue;
        }
        for (const LedgerLine& line : e.lines) {
            Top& t = tops[line.variantId];
            // The catalogue's name, or the bare id for an unknown variant, is only the starting
            // point. A name on the ledger line replaces it, and the last named line wins.
            if (t.name.empty()) {
                const auto item = variants.find(line.variantId);
                t.name = item == variants.end() ? line.variantId : tradeText(*item->second, "name");
            }
            if (!line.name.empty()) {
                t.name = line.name;
            }
            t.quantity += line.quantity;
            t.sales += line.amountMinor;
        }
    }
    std::vector<std::pair<std::string, Top>> ranked(tops.begin(), tops.end());
    // Higher quantity goes first and higher sales break a tie. If both are equal, the stable sort
    // keeps the map's order by variant id.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second.quantity != b.second.quantity ? a.second.quantity > b.second.quantity : a.second.sales > b.second.sales;
    });
    Json top = Json::array();
    // The ranking falls by quantity, so the first product at zero or below ends the list: none
    // after it can have sold more than came back.
    for (std::size_t i = 0; i < ranked.size() && i < 5 && ranked[i].second.quantity > 0; ++i) {
        top.push_back({{"variant_id", ranked[i].first}, {"name", ranked[i].second.name}, {"quantity", ranked[i].second.quantity},
            {"sales_minor", ranked[i].second.sales}});
    }

    long long inventory = 0;
    for (const auto& [variant, level] : m_state.stock) {
        // A stock row whose variant is not in the catalogue has no price to value it by and is
        // left out. Three available at a price of 250 add 750.
        if (const auto item = variants.find(variant); item != variants.end()) {
            inventory += tradeInteger(level, "available") * tradeInteger(*item->second, "price_minor");
        }
    }
    // Counted as the inventory page counts: an item out of stock (none
    // without a stock row) or at or below its reorder level.
    long long lowStock = 0;
    // Walks the catalogue rather than the stock, so that items without a stock row are seen too.
    // Five available with a reorder level of 5 counts as low; without a numeric level only zero or
    // less does.
    for (const Json& item : m_state.catalog) {
        const auto level = m_state.stock.find(tradeText(item, "id"));
        const long long available = level == m_state.stock.end() ? 0 : tradeInteger(level->second, "available");
        const Json reorder = level == m_state.stock.end() ? Json() : level->second.value("reorder_level", Json());
        if (available <= 0 || (reorder.is_number() && available <= reorder.get<long long>())) {
            ++lowStock;
        }
    }
    // Stepping back 24 hours reaches yesterday's midnight exactly, since UTC days have no daylight
    // saving shifts.
    return {200,
        Json{{"today", dayJson(todayStart)}, {"yesterday", dayJson(todayStart - day)}, {"date", today},
            {"inventory_value_minor", inventory}, {"low_stock_items", lowStock}, {"pending_returns", 0}, {"daily", daily},
            {"weekly", weekly}, {"monthly", monthly},
            {"payment_methods_today", moneyJson(sumLedger(entries, todayStart, todayStart + day).money)},
            {"recent_bills", recent}, {"top_products", top}, {"top_products_days", 30}}};
}

FakeBackend::Reply FakeBackend::reports(const LoggedRequest& request)
{
    const auto now = Clock::now();
    const auto from = request.queryValue("date_from");
    const auto to = request.queryValue("date_to");
    // An explicit date_from takes the place of the period, which is then not looked at.
    const auto start = from ? wire::parseIso(*from) : periodStartOf(request.queryValue("period"), now);
    const auto end = to ? wire::parseIso(*to) : std::nullopt;
    // Only a date that was given and could not be read is refused; an absent one leaves that side
    // of the report open.
    if ((from && !start) || (to && !end)) {
        return {400, wire::errorBody("The report dates are not ISO-8601 days.", "bad_request")};
    }
    // The period ends with its last day; the one before it is as long and
    // ends where it starts. A period without a start has none before it.
    const std::optional<Clock::time_point> until
        = end ? std::optional<Clock::time_point>(*end + std::chrono::hours(24)) : std::nullopt;
    const std::vector<LedgerEntry> entries = ledgerEntries(m_state);
    const LedgerSums current = sumLedger(entries, start, until);
    // From 8 to 14 March the end is 15 March and the span 7 days, so the earlier period runs from
    // 1 March up to 8 March. Without an end date, now closes the span.
    const LedgerSums previous = start ? sumLedger(entries, *start - (until.value_or(now) - *start), *start) : LedgerSums{};

    std::map<std::string, long long> byDay;
    std::map<std::string, long long> byCategory;
    const VariantIndex variants = indexVariants(m_state.catalog);
    for (const LedgerEntry& e : entries) {
        // The same bounds as handed to sumLedger above, so the trend and the categories cover the
        // period of the totals.
        if ((start && e.at < *start) || (until && e.at >= *until)) {
            continue;
        }
        // Only days with entries get a point, unlike the dashboard's daily series, which fills
        // gaps with 0.
        byDay[wire::isoDay(e.at)] += e.salesMinor;
        for (const LedgerLine& line : e.lines) {
            const auto item = variants.find(line.variantId);
            // Lines of an unknown variant, or of one without a category name, gather under "Other"
            // so their amount is not lost.
            byCategory[item == variants.end() ? std::string("Other") : tradeText(*item->second, "category_name", "Other")]
                += line.amountMinor;
        }
    }
    const auto totalsOf = [](const LedgerSums& sums) {
        // The average is a whole number, cut towards zero: 1000 over 3 orders gives 333. Without
        // orders it is 0, which avoids dividing by zero.
        return Json{{"orders", sums.orders}, {"items", sums.items}, {"subtotal_minor", sums.subtotalMinor},
            {"discount_minor", sums.discountMinor}, {"tax_minor", sums.taxMinor}, {"sales_minor", sums.salesMinor},
            {"gross_profit_minor", 0}, {"avg_bill_minor", sums.orders ? sums.salesMinor / sums.orders : 0}};
    };
    Json points = Json::array();
    for (const auto& [dayText, amount] : byDay) {
        points.push_back({{"start", dayText + "T00:00:00"}, {"sales_minor", amount}});
    }
    Json categories = Json::array();
    for (const auto& [name, amount] : byCategory) {
        categories.push_back({{"name", name}, {"amount_minor", amount}});
    }
    // All sales go under the one channel, so its figures repeat the current totals.
    Json channel
        = {{"channel", "pos"}, {"orders", current.orders}, {"items", current.items}, {"subtotal_minor", current.subtotalMinor},
            {"discount_minor", current.discountMinor}, {"tax_minor", current.taxMinor}, {"net_minor", current.salesMinor}};
    return {200,
        Json{{"trend", {{"unit", "day"}, {"points", points}}}, {"branch_name", m_state.branchName},
            {"date_from", start ? wire::isoDay(*start) : std::string("2020-01-01")},
            {"date_to", end ? wire::isoDay(*end) : wire::isoDay(now)}, {"totals", totalsOf(current)},
            {"previous", totalsOf(previous)}, {"categories", categories}, {"payment_modes", moneyJson(current.money)},
            {"channels", Json::array({channel})}}};
}

} // namespace fakebackend
