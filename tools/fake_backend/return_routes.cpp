// Counter returns and exchanges: finding a bill, opening it with what may
// still come back, and booking. A repeated "event_id" gets its first answer.
#include "fake_backend/fake_backend.h"
#include "fake_backend/office_books.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace fakebackend {

namespace {

// Every bill may come back within this many days of its sale.
constexpr int kReturnWindowDays = 7;

// Reads a number from JSON that may not have it. A missing key, a null, a string or a value that
// is no object all give the fallback, so callers can pass request bodies unchecked. The contains()
// test has to come before the lookup, because operator[] on a const object must not be given a
// missing key. A fraction is cut to its whole part.
long long returnIntegerOr(const Json& object, const char* key, long long fallback)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return fallback;
    }
    return object[key].get<long long>();
}

// The same guard for text. A number under the key is not turned into text: it gives the fallback,
// which is empty unless the caller names one.
std::string returnTextOr(const Json& object, const char* key, const std::string& fallback = {})
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return fallback;
    }
    return object[key].get<std::string>();
}

Json returnWindow(const std::string& placedAt)
{
    // The window is counted in hours from the moment of sale, not in calendar days: a bill placed
    // at 10:00 on the 1st closes at 10:00 on the 8th. A time that cannot be parsed counts as now,
    // which leaves the window open.
    const auto placed = wire::parseIso(placedAt).value_or(Clock::now());
    const auto closes = placed + std::chrono::hours(24 * kReturnWindowDays);
    return {{"open", Clock::now() <= closes}, {"days", kReturnWindowDays}, {"closes_on", wire::isoDay(closes)}};
}

// The booked return as the till reads it.
Json returnReply(Json booked)
{
    // The argument is a copy, so the entry in bookedReturns keeps both fields. It must keep
    // "request", since returnBill and the check for repeated events read it there.
    booked.erase("request");
    booked.erase("terminal_id");
    return booked;
}

// The share of `taken` more units of a line after `before`, net and tax
// apart, truncating: all returns of a line add up to its total.
long long returnShare(const Json& line, long long before, long long taken)
{
    // Takes the running share after these units minus the running share before them, so rounding
    // never piles up. A line of 3 units at 100 with 5 tax has net 95: the first unit gives 31 + 1
    // = 32, the second (63 - 31) + (3 - 1) = 34, the third (95 - 63) + (5 - 3) = 34, together 100.
    // Rounding each unit by itself would lose the remainder.
    const long long q = returnIntegerOr(line, "quantity", 0);
    // Both divisions below are by q, so a line without a quantity has to leave here.
    if (q == 0 || taken <= 0) {
        return 0;
    }
    const long long tax = returnIntegerOr(line, "tax_minor", 0);
    const long long net = returnIntegerOr(line, "line_total_minor", 0) - tax;
    const long long after = before + taken;
    return (net * after / q - net * before / q) + (tax * after / q - tax * before / q);
}

} // namespace

FakeBackend::Reply FakeBackend::returnLookup(const LoggedRequest& request)
{
    const std::string q = request.queryValue("q").value_or("");
    Json bills = Json::array();
    // Walks acceptedOrder from its back and stops at 20 matches. Bills the search skips do not use
    // up the limit. at() throws on an id that acceptedSales lacks, so the two containers have to
    // be kept in step.
    for (auto it = m_state.acceptedOrder.rbegin(); it != m_state.acceptedOrder.rend() && bills.size() < 20; ++it) {
        const AcceptedSale& sale = m_state.acceptedSales.at(*it);
        const Json customer = sale.payload.value("customer", Json());
        const std::string phone = customer.is_object() ? returnTextOr(customer, "phone") : "";
        const Json row = orderRow(sale);
        // An empty search lets every bill through. Otherwise the text must be found in the bill
        // number or the customer's phone; a customer without a phone is compared as empty text.
        if (!q.empty() && !wire::containsFolded(row["number"], q) && !wire::containsFolded(phone, q)) {
            continue;
        }
        const Json window = returnWindow(row["placed_at"]);
        bills.push_back({{"order_id", sale.orderId}, {"bill_number", row["number"]}, {"channel", "pos"},
            {"placed_at", row["placed_at"]}, {"total_minor", row["total_minor"]}, {"branch_name", m_state.branchName},
            {"customer_name", row["customer_name"]}, {"window", {{"open", window["open"]}, {"closes_on", window["closes_on"]}}}});
    }
    return {200, Json{{"bills", bills}}};
}

FakeBackend::Reply FakeBackend::returnBill(const std::string& reference)
{
    const AcceptedSale* sale = findSale(reference);
    if (!sale) {
        return notFound("The bill");
    }
    std::map<std::string, long long> returned;
    long long paidBack = 0;
    // What has already come back is worked out anew from the booked returns on each call; the sale
    // itself carries no such count. A return belongs to this bill when the request stored with it
    // names the same order id.
    for (const Json& r : m_state.bookedReturns) {
        if (returnTextOr(r.value("request", Json::object()), "order_id") != sale->orderId) {
            continue;
        }
        // Counts the whole credit, including any part an exchange used up, and not just the money
        // paid out.
        paidBack += returnIntegerOr(r, "credit_minor", 0);
        for (const Json& line : r.value("request", Json::object()).value("items", Json::array())) {
            returned[returnTextOr(line, "order_item_id")] += returnIntegerOr(line, "quantity", 0);
        }
    }
    Json lines = Json::array();
    int index = 0;
    for (const Json& line : sale->payload.value("items", Json::array())) {
        // Sold lines get their ids from their position, counted from 1: the second line of order
        // "A" is "A-2". Earlier returns are matched by these ids, so the order of a sale's items
        // must not change once it is booked.
        const std::string lineId = sale->orderId + "-" + std::to_string(++index);
        const long long qty = returnIntegerOr(line, "quantity", 0);
        const long long total = returnIntegerOr(line, "line_total_minor", 0);
        // The unit refund is a rounded-down guide: 100 over 3 units shows 33. takeReturn does not
        // use it but works out the amount with returnShare, so the sum paid for a unit can differ
        // slightly.
        lines.push_back({{"order_item_id", lineId}, {"sku", returnTextOr(line, "sku")}, {"name", productName(line)},
            {"quantity", qty}, {"returned_quantity", returned[lineId]},
            {"returnable_quantity", std::max(0LL, qty - returned[lineId])}, {"unit_refund_minor", qty ? total / qty : 0},
            {"serialization_type", "NONE"}, {"line_total_minor", total}, {"tax_minor", returnIntegerOr(line, "tax_minor", 0)}});
    }
    const Json row = orderRow(*sale);
    const long long total = row["total_minor"].get<long long>();
    const Json customer = sale->payload.value("customer", Json());
    return {200,
        Json{{"order_id", sale->orderId}, {"bill_number", row["number"]}, {"placed_at", row["placed_at"]}, {"total_minor", total},
            {"refundable_minor", std::max(0LL, total - paidBack)},
            {"customer",
                customer.is_object() ? Json{{"name", customer.value("name", Json())}, {"phone", customer.value("phone", Json())}}
                                     : Json()},
            {"window", returnWindow(row["placed_at"])}, {"policy", {{"exchanges_enabled", true}, {"store_credit_enabled", true}}},
            {"lines", lines}}};
}

FakeBackend::Reply FakeBackend::takeReturn(const LoggedRequest& request, const TerminalRecord& terminal)
{
    const Json body = request.json();
    if (!body.is_object()) {
        return {400, wire::errorBody("The return must be a JSON object.", "bad_request")};
    }
    // A booking sent again after a lost answer gets the first answer.
    const std::string eventId = returnTextOr(body, "event_id");
    // This check comes before the window and quantity checks on purpose. A repeat must still get
    // its answer when the window has closed since, or when the first booking used up the
    // returnable units. A body without an event id is always treated as new.
    for (const Json& r : m_state.bookedReturns) {
        if (!eventId.empty() && returnTextOr(r.value("request", Json::object()), "event_id") == eventId) {
            return {200, returnReply(r)};
        }
    }
    // A bill this backend never saw is booked as sent, at no value.
    const AcceptedSale* sale = findSale(returnTextOr(body, "order_id"));
    // Without a sale both objects stay empty. Code below must then either test `sale` first or
    // read `bill` through value() with a fallback.
    const Json bill = sale ? orderRow(*sale) : Json::object();
    const Json opened = sale ? returnBill(sale->orderId).body : Json::object();
    const bool exchange = body.contains("exchange") && body["exchange"].is_object();
    // The window holds for exchanges as well as for plain returns.
    if (sale && !opened["window"]["open"].get<bool>()) {
        return {422, wire::errorBody("The return window of this bill has closed.", "window_closed")};
    }

    // The returned lines, each at its cumulative share of the bill's line.
    Json items = Json::array();
    long long units = 0;
    long long value = 0;
    const Json soldLines = sale ? sale->payload.value("items", Json::array()) : Json::array();
    for (const Json& taken : body.value("items", Json::array())) {
        const std::string lineId = returnTextOr(taken, "order_item_id");
        const long long qty = returnIntegerOr(taken, "quantity", 0);
        // These are the values a line of an unknown bill keeps: its id as the name and no amount.
        // For a known bill the block below replaces name, sku and amount.
        Json line = {{"name", lineId}, {"sku", ""}, {"quantity", qty}, {"amount_minor", 0},
            {"disposition", returnTextOr(taken, "disposition", "RESTOCK")}};
        if (sale) {
            const Json* openLine = nullptr;
            std::size_t at = 0;
            for (std::size_t i = 0; i < opened["lines"].size(); ++i) {
                if (returnTextOr(opened["lines"][i], "order_item_id") == lineId) {
                    openLine = &opened["lines"][i];
                    // returnBill lists its lines in the order of the sale's items, so this
                    // position also finds the sold line that returnShare needs below.
                    at = i;
                }
            }
            // A refusal here ends the whole return. Nothing in m_state has been changed yet, so
            // the lines already gone through leave no trace.
            if (!openLine || qty < 1 || qty > returnIntegerOr(*openLine, "returnable_quantity", 0)) {
                return {422, wire::errorBody("That many units of this line cannot come back.", "validation")};
            }
            line["name"] = returnTextOr(*openLine, "name");
            line["sku"] = returnTextOr(*openLine, "sku");
            line["amount_minor"] = returnShare(soldLines.at(at), returnIntegerOr(*openLine, "returned_quantity", 0), qty);
        }
        units += qty;
        value += line["amount_minor"].get<long long>();
        items.push_back(line);
    }
    // The credit cannot exceed what is left of the bill's total: lines worth 500 on a bill with
    // 450 still refundable give 450.
    const long long credit = sale ? std::min(value, opened["refundable_minor"].get<long long>()) : value;
    const long long replacement = exchange ? returnIntegerOr(body["exchange"].value("totals", Json()), "total_minor", 0) : 0;
    // The credit pays for the replacement first. With 500 credit and a 300 replacement, 300 is
    // used, 200 is refunded and the difference is 0. With a 700 replacement, all 500 is used,
    // nothing is refunded and the customer owes a difference of 200.
    const long long used = std::min(credit, replacement);
    const long long refund = credit - used;

    char number[32];
    // Counts the returns booked before this one, so the first is RET-00001. This has to run before
    // the push at the end.
    std::snprintf(number, sizeof number, "RET-%05zu", m_state.bookedReturns.size() + 1);
    const std::string mode = returnTextOr(body, "refund_mode", "cash");
    Json refunds = Json::array();
    // An exchange that uses up the credit, or a return of no value, leaves the list of refunds
    // empty.
    if (refund > 0) {
        refunds.push_back({{"amount_minor", refund}, {"payout_method", mode}, {"payment_method", "cash"}});
    }
    Json exchangeItems = Json::array();
    if (exchange) {
        for (const Json& line : body["exchange"].value("items", Json::array())) {
            exchangeItems.push_back({{"name", productName(line)}, {"quantity", returnIntegerOr(line, "quantity", 0)},
                {"line_total_minor", returnIntegerOr(line, "line_total_minor", 0)}});
        }
    }
    const Json customer = body.value("customer", Json());
    // "items_value_minor" is the value before the cap at the bill's remainder, "credit_minor" the
    // value after it. The replacement's order number reuses the digits of the return number:
    // RET-00007 gives ORD-X00007. "request" keeps the whole body for later lookups by returnBill.
    Json booked = {{"id", "ret_" + wire::randomHex(8)}, {"return_number", number}, {"kind", exchange ? "exchange" : "return"},
        {"status", "completed"}, {"source", "pos"}, {"reason_code", returnTextOr(body, "reason_code", "other")},
        {"reason_note", body.value("reason_note", Json())}, {"refund_mode", mode}, {"items_value_minor", value},
        {"refund_minor", refund}, {"difference_minor", replacement - used}, {"credit_minor", credit},
        {"created_at", wire::isoUtc(Clock::now())}, {"bill_number", bill.value("number", Json(returnTextOr(body, "order_id")))},
        {"order_channel", "pos"}, {"order_placed_at", bill.value("placed_at", Json(wire::isoUtc(Clock::now())))},
        {"order_total_minor", bill.value("total_minor", Json(0))},
        {"customer_name", customer.is_object() ? customer.value("name", Json()) : bill.value("customer_name", Json())},
        {"customer_phone", customer.is_object() ? customer.value("phone", Json()) : Json()}, {"quantity", units},
        {"first_item_name", items.empty() ? Json("") : items[0]["name"]}, {"line_count", items.size()},
        {"exchange_order_number", exchange ? Json("ORD-X" + std::string(number).substr(4)) : Json()},
        {"credit_note_number", Json()}, {"created_by_name", Json()}, {"items", items}, {"refunds", refunds},
        {"exchange_items", exchangeItems}, {"terminal_id", terminal.id}, {"request", body}};
    // An id that fits no cashier leaves the name null; the return is booked all the same.
    for (const Json& cashier : m_state.cashiers) {
        if (returnTextOr(cashier, "id") == returnTextOr(body, "cashier_id")) {
            booked["created_by_name"] = returnTextOr(cashier, "name");
        }
    }
    // Restocked goods go back on the shelf; an exchange's replacement is a
    // bill of its own.
    if (sale) {
        restockReturned(m_state, *sale, body, stockStamp());
    }
    if (exchange) {
        // "exchange_order_number" is text only for an exchange and null otherwise, where
        // get<std::string>() would throw.
        bookReplacementSale(m_state, body, booked["exchange_order_number"].get<std::string>(), terminal.id, stockStamp());
    }
    // From here on the return counts in returnBill, answers repeats of its event id and moves the
    // next return number on.
    m_state.bookedReturns.push_back(booked);
    return {200, returnReply(booked)};
}

} // namespace fakebackend
