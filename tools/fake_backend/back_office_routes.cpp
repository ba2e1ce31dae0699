// The back-office endpoints: customers, accounts, sales history, returns,
// reports and the lists a till may show. Sales come from the uploads.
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

// Answers back-office requests out of the state that the uploads and bookings left behind.
// backOffice reads the path segments, hands whole areas to their own route methods and picks a
// handler for the rest; a path that nothing claims ends as a 404. The handlers below work from the
// accepted sales, booked returns and scripted records in m_state and build their answers afresh
// for each request, so a bill's status or a sale's stock movement is worked out rather than
// stored. closeDay is the one handler below that changes the state. The helpers on top read JSON
// fields with a fallback, because records may lack a key or hold null.
long long integerOr(const Json& object, const char* key, long long fallback)
{
    // A key that holds null counts as missing here, where Json::value would throw on turning the
    // null into a number.
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return fallback;
    }
    // A fraction is cut, not rounded: 2.7 reads as 2.
    return object[key].get<long long>();
}

// The same rule for text: a missing key, a null or a number gives the fallback, which is empty
// unless the caller names one. Text that is present but empty is returned as it is and does not
// bring in the fallback.
std::string textOr(const Json& object, const char* key, const std::string& fallback = {})
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return fallback;
    }
    return object[key].get<std::string>();
}

// A booked return as the till gets it: without what the backend
// keeps for itself.
Json returnAnswer(Json booked)
{
    // The argument is a copy, so the stored return keeps both keys. orderDetail finds a bill's
    // returns through "request", and returnsList picks out a till's own through "terminal_id".
    booked.erase("request");
    booked.erase("terminal_id");
    return booked;
}

// Whether a record's "created_at" falls within the period code.
bool withinPeriod(const Json& record, const std::optional<std::string>& period)
{
    const auto start = periodStartOf(period, Clock::now());
    // Without a start there is no limit, and a record passes even when it has no readable date.
    if (!start) {
        return true;
    }
    const auto at = wire::parseIso(textOr(record, "created_at"));
    // Once a start is set, a record with a missing or unreadable date is left out. The start
    // itself still belongs to the period.
    return at && *at >= *start;
}

// Whether any of the record's text keys holds the search text.
bool matchesSearch(const Json& record, const std::string& q, std::initializer_list<const char*> keys)
{
    if (q.empty()) {
        return true;
    }
    for (const char* key : keys) {
        // textOr turns a missing or null key into empty text, so a record that lacks one key can
        // still match on another.
        if (wire::containsFolded(textOr(record, key), q)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Looks the line's variant up in the catalog as it stands now, so a product renamed after the sale
// shows its new name on the old bill. The line's SKU stands in when the variant is gone or its
// entry has no name.
std::string FakeBackend::productName(const Json& line) const
{
    for (const Json& c : m_state.catalog) {
        if (textOr(c, "id") == textOr(line, "variant_id")) {
            return textOr(c, "name", textOr(line, "sku"));
        }
    }
    return textOr(line, "sku");
}

// The subject goes in front of fixed words, so callers pass it with article and capital: "The
// order" gives "The order was not found."
FakeBackend::Reply FakeBackend::notFound(const std::string& what)
{
    return {404, wire::errorBody(what + " was not found.", "not_found")};
}

// Takes an order id, order number, event id or invoice number. The map is walked by event id and
// the first hit wins. The pointer leads into m_state.acceptedSales, is null when nothing matches,
// and holds only as long as that entry stays in the map.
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

// Builds a list row from the uploaded payload. The two statuses are only starting values: orders
// overwrites them, and orderDetail takes just the number and the time from this row.
Json FakeBackend::orderRow(const AcceptedSale& sale) const
{
    // Counts pieces, not lines: lines with quantities 2 and 3 give 5.
    long long items = 0;
    for (const Json& line : sale.payload.value("items", Json::array())) {
        items += integerOr(line, "quantity", 0);
    }
    const Json customer = sale.payload.value("customer", Json());
    // A sale without an invoice number shows its order number, and one without "created_at" shows
    // the time it was received.
    return {{"id", sale.orderId}, {"number", textOr(sale.payload, "invoice_number", sale.orderNumber)}, {"channel", "pos"},
        {"status", "completed"}, {"payment_status", "paid"},
        {"placed_at", textOr(sale.payload, "created_at", wire::isoUtc(sale.receivedAt))},
        {"customer_name", customer.is_object() ? customer.value("name", Json()) : Json()}, {"items", items},
        {"total_minor", integerOr(sale.payload.value("totals", Json()), "total_minor", 0)}};
}

// Needs a path of at least two segments, since the second is read before the length is looked at.
// The order of the tests matters: whole areas first, then accountRoutes, then the single paths by
// method.
FakeBackend::Reply FakeBackend::backOffice(const LoggedRequest& request, TerminalRecord& terminal)
{
    const Segments& s = request.segments;
    const std::string& m = request.method;
    const std::string& what = s[1];
    const std::size_t n = s.size();

    // These areas are handed over whatever the method or path length, so a wrong path inside them
    // is answered over there and not by the 404 at the end.
    if (what == "purchases" || what == "goods-receipts") {
        return purchaseRoutes(request);
    }
    if (what == "suppliers" || what == "supplier-bills" || what == "supplier-payments") {
        return supplierRoutes(request);
    }
    if (what == "label-requests") {
        return labelRequests(request);
    }
    // An empty result means the path is not one of its own. Whatever it does answer never reaches
    // the branches below, even if a branch there would match too.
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
            // This has to come before the plain id test further down, or "lookup" would be
            // searched for as the id of a return.
            if (n == 3 && s[2] == "lookup") {
                return returnLookup(request);
            }
            if (n >= 4 && s[2] == "bills") {
                // A bill number keeps its "/" in the path: the rest is the reference.
                std::string reference = s[3];
                // A path ending in returns/bills/INV/26/7 has INV, 26 and 7 as separate segments;
                // the loop joins them back into INV/26/7.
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
        // The second segment exists by now, so n is 2 or 3 here.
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
        // The step names are checked here, so from this route salesOrderStep gets one of these
        // three; another word falls through to the 404.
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

// Sets what accountOutstanding works out from the state against the limit in the wholesale data.
// With a limit of 5000000 and 1250000 owed, 3750000 is available. The overdue sum is given as 0
// for each account.
FakeBackend::Reply FakeBackend::accountCredit(const std::string& accountId) const
{
    const Json accounts = m_state.wholesale.value("accounts", Json::array());
    const auto account
        = std::find_if(accounts.begin(), accounts.end(), [&](const Json& a) { return textOr(a, "id") == accountId; });
    if (account == accounts.end()) {
        return notFound("The business account");
    }
    const long long outstanding = accountOutstanding(m_state, accountId);
    Json answer = {{"outstanding_minor", outstanding}, {"overdue_minor", 0}};
    // A null or missing limit means no ceiling: "available_minor" is then null too, and the limit
    // cannot block the account.
    const Json limit = account->value("credit_limit_minor", Json());
    answer["credit_limit_minor"] = limit;
    // This goes below zero when more is owed than the limit allows.
    answer["available_minor"] = limit.is_number() ? Json(limit.get<long long>() - outstanding) : Json();
    // The hold is tested before the limit, so a held account that is also over its limit shows the
    // hold. An account without a status counts as active.
    if (textOr(*account, "status", "active") != "active") {
        answer["blocked_reason"] = "This account is on hold: " + textOr(*account, "hold_reason", "ask the office") + ".";
    } else if (limit.is_number() && limit.get<long long>() - outstanding <= 0) {
        // Reaching the limit is enough: with exactly 0 left the account is blocked.
        answer["blocked_reason"] = "This account has used up its credit limit.";
    } else {
        answer["blocked_reason"] = nullptr;
    }
    return {200, answer};
}

// Gathers movements from the scripted list, the lines of accepted sales and the restocked parts of
// returns, sorts them together, and only then filters by group and cuts to the limit.
FakeBackend::Reply FakeBackend::stockMovements(const LoggedRequest& request)
{
    long long limit = 50;
    try {
        // Text that is not a number, or is too large, throws and leaves 50 in place. A limit of 0
        // or less is kept and gives an empty list.
        limit = std::stoll(request.queryValue("limit").value_or("50"));
    } catch (...) {
    }
    const auto group = request.queryValue("group");
    // A copy, so the rows added below last for this answer only and do not pile up in the state
    // with each request.
    std::vector<Json> all = m_state.stockMovements;
    const VariantIndex variants = indexVariants(m_state.catalog);
    const auto nameOf = [&variants](const std::string& variantId, const std::string& fallback) {
        const auto item = variants.find(variantId);
        return item == variants.end() ? fallback : textOr(*item->second, "name", fallback);
    };
    for (const auto& eventId : m_state.acceptedOrder) {
        // at throws on an unknown id, so an event id in acceptedOrder must have its sale in
        // acceptedSales.
        const AcceptedSale& sale = m_state.acceptedSales.at(eventId);
        for (const Json& line : sale.payload.value("items", Json::array())) {
            // Goods sold leave the shelf, hence the minus: a line of 3 becomes a movement of -3.
            // Returned goods further down keep their plus.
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
        // parts runs parallel to bookedReturns: the same index means the same return, so neither
        // may be filtered or reordered before this loop.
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
        // The limit counts the rows that passed the group filter, not the rows looked at, so
        // asking for 50 sales gives 50 even when other movements lie between them.
        if (static_cast<long long>(movements.size()) >= limit) {
            break;
        }
        if (!group || textOr(m, "group") == *group) {
            movements.push_back(m);
        }
    }
    return {200, Json{{"movements", movements}}};
}

// Filters all bills first and cuts the rows afterwards, so the stats cover every match. With 250
// matches and a limit of 100, "total_orders" says 250 while 100 rows go out.
FakeBackend::Reply FakeBackend::orders(const LoggedRequest& request)
{
    const std::string q = request.queryValue("q").value_or("");
    const auto status = request.queryValue("status");
    const auto start = periodStartOf(request.queryValue("period"), Clock::now());
    long long limit = 100;
    try {
        // A limit of 0 or less becomes 1, unlike in stockMovements. Unreadable text leaves 100.
        limit = std::max(1LL, std::stoll(request.queryValue("limit").value_or("100")));
    } catch (...) {
    }
    Json rows = Json::array();
    long long salesMinor = 0;
    long long count = 0;
    // A till's bills are done when booked: completed, or closed once refunded.
    Json groups = Json::object();
    for (const char* g : {"completed", "open", "closed"}) {
        // The groups are laid out beforehand so that the answer names each of them even at zero.
        // No bill is ever counted as open here.
        groups[g] = {{"orders", 0}, {"amount_minor", 0}};
    }
    const std::vector<OfficeBill> bills = officeBills(m_state, Clock::now());
    for (auto it = bills.rbegin(); it != bills.rend(); ++it) {
        const AcceptedSale& sale = *it->sale;
        Json row = orderRow(sale);
        const long long total = it->totalMinor;
        const std::string& state = it->status;
        row["status"] = state;
        row["payment_status"] = it->paymentStatus;
        // Any status other than completed falls under closed. The status filter compares with this
        // group and not with the bill's own status, so asking for open finds nothing.
        const std::string group = state == "completed" ? "completed" : "closed";
        const auto placed = it->placed;
        const std::string name = row["customer_name"].is_string() ? row["customer_name"].get<std::string>() : "";
        // The row does not carry the phone, yet the search covers it, so it is read from the
        // payload.
        const std::string phone = textOr(sale.payload.value("customer", Json()), "phone");
        // Period, status and search must all let the bill through. A bill placed exactly at the
        // start of the period stays in.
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

// Joins two sources: lines, discount, tax and totals come from the uploaded payload, while the
// statuses and the paid and refunded sums come from the bill that officeBills derives.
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
    const std::vector<OfficeBill> bills = officeBills(m_state, Clock::now());
    // Compared by address, since both pointers lead to the same stored sale. The result is used
    // without a check for the end, which relies on officeBills listing every accepted sale.
    const auto bill = std::find_if(bills.begin(), bills.end(), [&](const OfficeBill& b) { return b.sale == sale; });
    Json payments = Json::array();
    for (const Json& pay : bill->payments) {
        payments.push_back({{"method", textOr(pay, "method", "cash")}, {"amount_minor", integerOr(pay, "amount_minor", 0)},
            {"status", "captured"}, {"reference", pay.value("reference", Json())}});
    }
    // How what came back on the bill was paid back.
    for (const Json& booked : m_state.bookedReturns) {
        // Returns name the order id, so the comparison uses the sale's own id and not the
        // reference asked for, which may have been an invoice number.
        if (textOr(booked.value("request", Json::object()), "order_id") != sale->orderId) {
            continue;
        }
        for (const Json& refund : booked.value("refunds", Json::array())) {
            const std::string method = textOr(refund, "payout_method", "cash");
            // Store credit goes by the name "wallet" in this list. The amount keeps its sign; the
            // status "refunded" tells that the money went back.
            payments.push_back(
                {{"method", method == "store_credit" ? "wallet" : method}, {"amount_minor", integerOr(refund, "amount_minor", 0)},
                    {"status", "refunded"}, {"reference", textOr(booked, "return_number")}});
        }
    }
    const Json row = orderRow(*sale);
    return {200,
        Json{{"number", row["number"]}, {"channel", "pos"}, {"status", bill->status}, {"payment_status", bill->paymentStatus},
            {"placed_at", row["placed_at"]}, {"customer", p.value("customer", Json())}, {"notes", p.value("notes", Json())},
            {"subtotal_minor", integerOr(t, "subtotal_minor", 0)}, {"discount_minor", integerOr(t, "discount_minor", 0)},
            {"tax_minor", integerOr(t, "tax_minor", 0)}, {"total_minor", integerOr(t, "total_minor", 0)},
            {"paid_minor", bill->paidMinor}, {"refunded_minor", bill->creditedMinor}, {"items", items}, {"payments", payments}}};
}

// Period, search and "mine" decide what is counted; the kind and the cap of 100 only decide what
// is listed.
FakeBackend::Reply FakeBackend::returnsList(const LoggedRequest& request, const TerminalRecord& terminal)
{
    const auto kind = request.queryValue("kind");
    const auto period = request.queryValue("period");
    const std::string q = request.queryValue("q").value_or("");
    // Only the exact text "true" switches this on; another value or none lists the returns of all
    // terminals.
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
        // With three returns and one exchange, asking for exchanges lists one row but still counts
        // 3 and 1. Past 100 rows the loop goes on for the sake of the counts.
        if ((kind && textOr(r, "kind") != *kind) || list.size() >= 100) {
            continue;
        }
        list.push_back(returnAnswer(r));
    }
    return {200, Json{{"returns", list}, {"counts", {{"returns", returns}, {"exchanges", exchanges}}}}};
}

// Goes by the return's id alone; a return number is not looked at here.
FakeBackend::Reply FakeBackend::returnDetail(const std::string& id)
{
    for (const Json& r : m_state.bookedReturns) {
        if (textOr(r, "id") == id) {
            return {200, returnAnswer(r)};
        }
    }
    return notFound("The return");
}

// Keeps the stored order and takes the first 100 matches, so the list must be stored newest first
// to be shown that way.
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

// Anything but a JSON object is refused before the state changes. The fields inside are not
// checked, and the body is kept as sent.
FakeBackend::Reply FakeBackend::closeDay(const LoggedRequest& request)
{
    const Json body = request.json();
    if (!body.is_object()) {
        return {400, wire::errorBody("The day close must be a JSON object.", "bad_request")};
    }
    // Each call adds an entry, so closing the same day twice leaves two.
    m_state.dayCloses.push_back(body);
    return {200, Json{{"ok", true}}};
}

} // namespace fakebackend
