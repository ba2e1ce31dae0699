/*
 * Works out the books of the fake business from the sales, returns, invoices and receipts in
 * BackendState, with money as whole minor units. Most figures are recomputed from those records on
 * each call and not stored: accountInvoiceRows gathers what was billed to accounts,
 * accountStatement turns that and the receipts into a running balance, and wholesaleInvoiceRows
 * spreads the receipts over the invoices. Returned goods are traced to their bill lines through
 * order item ids. Only bookReplacementSale and restockReturned change the state, and nothing here
 * takes a lock.
 */
#include "fake_backend/office_books.h"

#include <algorithm>
#include <cctype>

namespace fakebackend {

namespace {

// Missing, null and non-number values all read as 0, so callers need no checks of their own but
// cannot tell absent from zero. A fraction is cut off: 12.7 reads as 12.
long long booksInteger(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return 0;
    }
    return object[key].get<long long>();
}

// Empty text stands for a missing key, a null or a value of another type alike.
std::string booksText(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return {};
    }
    return object[key].get<std::string>();
}

// Accepted bills by order id.
std::map<std::string, const AcceptedSale*> booksBillsByOrder(const BackendState& state)
{
    // The pointers lead into state.acceptedSales, so the map may be used only while those sales
    // stay in place.
    std::map<std::string, const AcceptedSale*> out;
    for (const auto& [eventId, sale] : state.acceptedSales) {
        out[sale.orderId] = &sale;
    }
    return out;
}

// The bill's line an order item id names ("<order id>-<position from 1>").
const Json* booksSoldLine(const AcceptedSale& sale, const std::string& orderItemId)
{
    // The dash belongs to the prefix, so that order "ord_1" does not claim the item "ord_12-1".
    const std::string prefix = sale.orderId + "-";
    if (orderItemId.compare(0, prefix.size(), prefix) != 0 || orderItemId.size() == prefix.size()) {
        return nullptr;
    }
    const std::string digits = orderItemId.substr(prefix.size());
    // Letting through only digits, and at most nine of them, means stoul can neither throw nor
    // overflow, and signs are refused. The lambda takes unsigned char because isdigit is undefined
    // for negative values.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return nullptr;
    }
    const std::size_t position = std::stoul(digits);
    const auto lines = sale.payload.find("items");
    // Positions count from 1, so 0 is refused before the subtraction below could wrap around. With
    // three items, "ord_a-2" gives index 1 and "ord_a-4" gives null.
    if (lines == sale.payload.end() || !lines->is_array() || position < 1 || position > lines->size()) {
        return nullptr;
    }
    return &(*lines)[position - 1];
}

// The cumulative share of `amount` that `taken` more of `quantity` units
// get after `before`, truncating, so all parts add up to the amount.
long long booksShare(long long amount, long long quantity, long long before, long long taken)
{
    // With 100 over 3 units returned one at a time, the shares are 33, then 66 - 33 = 33, then 100
    // - 66 = 34, together 100. Rounding each unit alone would lose 1. The quantity must not be
    // zero, which returnedParts checks first.
    return amount * (before + taken) / quantity - amount * before / quantity;
}

// The number after the last "/" of an invoice number.
long long booksInvoiceSequence(const std::string& invoice)
{
    const std::size_t slash = invoice.rfind('/');
    const std::string digits = slash == std::string::npos ? invoice : invoice.substr(slash + 1);
    // Eighteen digits always fit a long long. Anything else gives 0, which the std::max in
    // bookReplacementSale turns into no change. "A/7/000123" gives 123, and a number without a
    // slash is read whole.
    if (digits.empty() || digits.size() > 18
        || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return 0;
    }
    return std::stoll(digits);
}

void booksMoveStock(BackendState& state, const std::string& variantId, long long by, const std::string& stamp)
{
    // A variant without a stock entry is left without one. The level has no floor, so selling 3
    // with 2 available leaves -1.
    const auto level = state.stock.find(variantId);
    if (level != state.stock.end()) {
        level->second["available"] = level->second.value("available", 0LL) + by;
        level->second["updated_at"] = stamp;
    }
}

const Json* booksAccount(const BackendState& state, const std::string& id)
{
    const auto accounts = state.wholesale.find("accounts");
    // An empty id is refused up front because booksText also gives empty text for an account that
    // has no id, and the two would match.
    if (id.empty() || accounts == state.wholesale.end() || !accounts->is_array()) {
        return nullptr;
    }
    for (const Json& a : *accounts) {
        if (booksText(a, "id") == id) {
            return &a;
        }
    }
    return nullptr;
}

} // namespace

// The index points into the catalog and copies nothing, so the vector must outlive it and must not
// grow or be reordered meanwhile. When an id occurs twice, emplace keeps the first item.
VariantIndex indexVariants(const std::vector<Json>& catalog)
{
    VariantIndex index;
    index.reserve(catalog.size());
    for (const Json& item : catalog) {
        if (item.is_object() && item.contains("id") && item["id"].is_string()) {
            index.emplace(item["id"].get<std::string>(), &item);
        }
    }
    return index;
}

// The result has one entry for each booked return, in the same order, so both lists can be walked
// by the same index. A return whose bill is unknown gets an empty entry and is not dropped.
std::vector<std::vector<ReturnedPart>> returnedParts(const BackendState& state)
{
    const auto bills = booksBillsByOrder(state);
    // Units of each bill line taken back by the returns before.
    std::map<std::string, long long> before;
    std::vector<std::vector<ReturnedPart>> out;
    out.reserve(state.bookedReturns.size());
    for (const Json& booked : state.bookedReturns) {
        std::vector<ReturnedPart> parts;
        const Json request = booked.value("request", Json::object());
        const auto bill = bills.find(booksText(request, "order_id"));
        if (bill != bills.end()) {
            for (const Json& taken : request.value("items", Json::array())) {
                const std::string lineId = booksText(taken, "order_item_id");
                const Json* line = booksSoldLine(*bill->second, lineId);
                const long long quantity = line ? booksInteger(*line, "quantity") : 0;
                const long long qty = booksInteger(taken, "quantity");
                // Also keeps booksShare from dividing by zero.
                if (!line || quantity <= 0 || qty <= 0) {
                    continue;
                }
                const long long tax = booksInteger(*line, "tax_minor");
                const long long net = booksInteger(*line, "line_total_minor") - tax;
                // A reference into the map, so adding to it below carries over to later items and
                // later returns of the same bill line.
                long long& earlier = before[lineId];
                ReturnedPart part;
                part.variantId = booksText(*line, "variant_id");
                part.quantity = qty;
                // Tax and net are shared separately so that each adds up by itself. For 3 units at
                // 1000 with 100 tax, single returns give tax 33, 33 and 34 and amounts 333, 333
                // and 334, which come to 1000.
                part.taxMinor = booksShare(tax, quantity, earlier, qty);
                part.amountMinor = booksShare(net, quantity, earlier, qty) + part.taxMinor;
                // Only WRITE_OFF keeps goods out of stock; a missing disposition counts as
                // restocked. restockReturned applies the same test, and the two have to agree.
                part.restocked = booksText(taken, "disposition") != "WRITE_OFF";
                // Raised only after both shares are worked out, since they need the count before
                // this return.
                earlier += qty;
                parts.push_back(part);
            }
        }
        out.push_back(std::move(parts));
    }
    return out;
}

std::map<std::string, long long> creditedByOrder(const BackendState& state)
{
    std::map<std::string, long long> out;
    for (const Json& booked : state.bookedReturns) {
        // Several returns of one order add up, and a return without an order id is summed under
        // the empty key.
        out[booksText(booked.value("request", Json::object()), "order_id")] += booksInteger(booked, "credit_minor");
    }
    return out;
}

std::pair<std::string, std::string> billStatusAfterReturns(long long totalMinor, long long creditedMinor)
{
    // Tested first, so a bill of 0 with nothing credited stays paid and is not called refunded.
    // For a bill of 1000, a credit of 400 is partial and 1000 or more is a full refund.
    if (creditedMinor <= 0) {
        return {"completed", "paid"};
    }
    if (creditedMinor >= totalMinor) {
        return {"refunded", "refunded"};
    }
    return {"completed", "partially_refunded"};
}

// Books the goods handed out in an exchange as an accepted sale of their own: stock goes down, the
// terminal's invoice count follows, and the sale joins the accepted ones.
void bookReplacementSale(BackendState& state, const Json& returnBody, const std::string& orderNumber,
    const std::string& terminalId, const std::string& stockStamp)
{
    const Json exchange = returnBody.value("exchange", Json());
    const std::string eventId = booksText(exchange, "event_id");
    // Without an event id there is no exchange to book. One already accepted is left alone, so the
    // same return sent twice moves the stock once.
    if (eventId.empty() || state.acceptedSales.count(eventId) != 0) {
        return;
    }
    Json payload = exchange;
    // The return's cashier always replaces one named in the exchange, while the return's customer
    // is used only if the exchange has none.
    payload["cashier_id"] = returnBody.value("cashier_id", Json());
    if (!payload.contains("customer")) {
        payload["customer"] = returnBody.value("customer", Json());
    }
    for (const Json& line : payload.value("items", Json::array())) {
        booksMoveStock(state, booksText(line, "variant_id"), -booksInteger(line, "quantity"), stockStamp);
    }
    if (TerminalRecord* terminal = state.terminal(terminalId)) {
        // The count only rises: at 57, a bill numbered 41 that arrives late leaves 57, and so does
        // a number that cannot be read.
        terminal->lastInvoiceSeq = std::max(terminal->lastInvoiceSeq, booksInvoiceSequence(booksText(payload, "invoice_number")));
    }
    // The payload is moved here, so everything read from it has to come earlier.
    AcceptedSale sale{"ord_" + wire::randomHex(8), orderNumber, terminalId, Json::array(), std::move(payload), Clock::now()};
    state.acceptedSales[eventId] = std::move(sale);
    // accountInvoiceRows walks acceptedOrder and not the map, so a sale missing from this list
    // would not show up in the account books.
    state.acceptedOrder.push_back(eventId);
}

void restockReturned(BackendState& state, const AcceptedSale& sale, const Json& returnBody, const std::string& stockStamp)
{
    for (const Json& taken : returnBody.value("items", Json::array())) {
        if (booksText(taken, "disposition") == "WRITE_OFF") {
            continue;
        }
        // The variant comes from the original bill and only the quantity from the return. An item
        // id that names no line of this bill moves nothing.
        if (const Json* line = booksSoldLine(sale, booksText(taken, "order_item_id"))) {
            booksMoveStock(state, booksText(*line, "variant_id"), booksInteger(taken, "quantity"), stockStamp);
        }
    }
}

long long lineTaxMinor(long long amountMinor, long long rateBps, bool includesTax)
{
    if (!includesTax) {
        // Rates are in basis points, 10000 being 100%, and adding 5000 rounds to the nearest unit:
        // 1003 at 1800 is 180.54 and gives 181.
        return (amountMinor * rateBps + 5000) / 10000;
    }
    // Here the tax is already inside the amount, so the net is found and rounded first and the tax
    // is what remains, which makes the two add up exactly. For 1000 at 1800 the net is 847 and the
    // tax 153.
    const long long divisor = 10000 + rateBps;
    return amountMinor - (amountMinor * 10000 + divisor / 2) / divisor;
}

Json handoverInvoice(
    const Json& order, const std::string& number, long long totalMinor, long long paidMinor, Clock::time_point at)
{
    const Json account = order.value("account", Json::object());
    // The account's own value wins, even when it is null; the order's is used only if the account
    // lacks the key.
    const auto keyOf = [&](const char* key) { return account.contains(key) ? account[key] : order.value(key, Json()); };
    // Negative credit days count as 0, so the due date cannot fall before the invoice date.
    const long long days = std::max(0LL, booksInteger(order, "credit_days"));
    // A total of 1000 with 400 paid leaves a balance of 600 and the state part_paid. A total of 0
    // is paid from the start, because that test comes first. The account id at the end serves to
    // match receipts, and wholesaleInvoiceRows takes it out again.
    return {{"id", "winv_" + wire::randomHex(6)}, {"invoice_number", number}, {"order_number", nullptr},
        {"legal_name", keyOf("legal_name")}, {"account_code", keyOf("account_code")}, {"gstin", keyOf("gstin")},
        {"so_number", order.value("so_number", Json())}, {"customer_po_ref", order.value("customer_po_ref", Json())},
        {"placed_at", wire::isoUtc(at)}, {"due_date", wire::isoDay(at + std::chrono::hours(24 * days))},
        {"total_minor", totalMinor}, {"credited_minor", 0}, {"paid_minor", paidMinor}, {"balance_minor", totalMinor - paidMinor},
        {"payment_state",
            paidMinor >= totalMinor ? "paid"
                : paidMinor > 0     ? "part_paid"
                                    : "unpaid"},
        {"customer_account_id", account.value("id", Json())}};
}

std::vector<Json> accountInvoiceRows(const BackendState& state)
{
    // Starts from a copy of the stored invoices and adds a row of the same shape for each accepted
    // bill that names a known account. Other bills are left out.
    std::vector<Json> rows = state.wholesaleInvoices;
    const std::map<std::string, long long> credited = creditedByOrder(state);
    for (const std::string& eventId : state.acceptedOrder) {
        const auto found = state.acceptedSales.find(eventId);
        if (found == state.acceptedSales.end()) {
            continue;
        }
        const AcceptedSale& sale = found->second;
        const std::string accountId = booksText(sale.payload, "customer_account_id");
        const Json* account = booksAccount(state, accountId);
        if (!account) {
            continue;
        }
        long long paid = 0;
        for (const Json& p : sale.payload.value("payments", Json::array())) {
            // An on_account payment is a debt and not money received. A bill of 1000 with 300 in
            // cash and 700 on account has 300 paid and 700 open.
            paid += booksText(p, "method") == "on_account" ? 0 : booksInteger(p, "amount_minor");
        }
        const std::string placed = booksText(sale.payload, "created_at").empty() ? wire::isoUtc(sale.receivedAt)
                                                                                 : booksText(sale.payload, "created_at");
        // If the bill's own time cannot be parsed, the due date counts from when the sale was
        // received.
        const auto placedAt = wire::parseIso(placed).value_or(sale.receivedAt);
        const long long days = std::max(0LL, booksInteger(*account, "credit_days"));
        const auto back = credited.find(sale.orderId);
        // The balance of 0 and the state "unpaid" only fill the row's shape. wholesaleInvoiceRows
        // computes both once the receipts are spread, so do not read them from here.
        rows.push_back({{"id", sale.orderId}, {"invoice_number", sale.payload.value("invoice_number", Json())},
            {"order_number", sale.orderNumber}, {"legal_name", account->value("legal_name", Json())},
            {"account_code", account->value("account_code", Json())}, {"gstin", account->value("gstin", Json())},
            {"so_number", nullptr}, {"customer_po_ref", nullptr}, {"placed_at", placed},
            {"due_date", wire::isoDay(placedAt + std::chrono::hours(24 * days))},
            {"total_minor", booksInteger(sale.payload.value("totals", Json()), "total_minor")},
            {"credited_minor", back == credited.end() ? 0 : back->second}, {"paid_minor", paid}, {"balance_minor", 0},
            {"payment_state", "unpaid"}, {"customer_account_id", accountId}});
    }
    return rows;
}

std::vector<Json> accountStatement(const BackendState& state, const std::string& accountId)
{
    std::vector<Json> events;
    for (const Json& row : accountInvoiceRows(state)) {
        // Receipts are not taken off here because they follow as lines of their own; doing both
        // would count them twice. A bill settled in full at the till leaves 0 open and gets no
        // line.
        const long long open
            = booksInteger(row, "total_minor") - booksInteger(row, "credited_minor") - booksInteger(row, "paid_minor");
        if (booksText(row, "customer_account_id") == accountId && open != 0) {
            events.push_back({{"at", booksText(row, "placed_at")}, {"kind", "invoice"},
                {"number", row.value("invoice_number", Json())}, {"amount_minor", open}});
        }
    }
    for (const Json& receipt : state.accountReceipts) {
        if (booksText(receipt, "customer_account_id") == accountId) {
            const std::string at = booksText(receipt, "received_at");
            // Payments are negative, so the balance below is a plain sum. A receipt without a time
            // falls back to its received_on text for sorting.
            events.push_back({{"at", at.empty() ? booksText(receipt, "received_on") : at}, {"kind", "payment"},
                {"number", receipt.value("receipt_number", Json())}, {"amount_minor", -booksInteger(receipt, "amount_minor")}});
        }
    }
    // Sorts the times as text, which relies on them sharing one format. Being stable, it leaves an
    // invoice ahead of a payment with the same time, since invoices were added first.
    std::stable_sort(
        events.begin(), events.end(), [](const Json& a, const Json& b) { return booksText(a, "at") < booksText(b, "at"); });
    const Json* account = booksAccount(state, accountId);
    // The running balance starts from the opening amount and needs the sorted order: opening 500,
    // an invoice of 700 and a payment of 300 give 1200 and then 900.
    long long balance = account ? booksInteger(*account, "opening_outstanding_minor") : 0;
    for (Json& e : events) {
        balance += booksInteger(e, "amount_minor");
        e["balance_minor"] = balance;
    }
    return events;
}

long long accountOutstanding(const BackendState& state, const std::string& accountId)
{
    // Takes the last balance of the statement, so the amount owed and the statement cannot
    // disagree. With no events, only the opening amount is owed.
    const std::vector<Json> statement = accountStatement(state, accountId);
    if (!statement.empty()) {
        return booksInteger(statement.back(), "balance_minor");
    }
    const Json* account = booksAccount(state, accountId);
    return account ? booksInteger(*account, "opening_outstanding_minor") : 0;
}

std::vector<Json> wholesaleInvoiceRows(const BackendState& state, Clock::time_point now)
{
    std::vector<Json> rows = accountInvoiceRows(state);

    // Payments received settle an account's opening balance, then its
    // invoices oldest first.
    std::map<std::string, long long> unallocated;
    for (const Json& receipt : state.accountReceipts) {
        unallocated[booksText(receipt, "customer_account_id")] += booksInteger(receipt, "amount_minor");
    }
    // Received 800 against an opening 500 leaves 300 for invoices. Received 300 leaves -200, which
    // the clamp below treats as nothing to hand out.
    for (auto& [accountId, amount] : unallocated) {
        if (const Json* account = booksAccount(state, accountId)) {
            amount -= std::max(0LL, booksInteger(*account, "opening_outstanding_minor"));
        }
    }
    // These point into rows, so rows must not grow or be sorted until the payments are spread.
    // That is why the newest-first sort comes last.
    std::vector<Json*> owed;
    for (Json& row : rows) {
        if (!booksText(row, "customer_account_id").empty()) {
            owed.push_back(&row);
        }
    }
    std::stable_sort(owed.begin(), owed.end(),
        [](const Json* a, const Json* b) { return booksText(*a, "placed_at") < booksText(*b, "placed_at"); });
    const std::string today = wire::isoDay(now);
    for (Json* row : owed) {
        long long& pool = unallocated[booksText(*row, "customer_account_id")];
        long long paid = booksInteger(*row, "paid_minor");
        const long long open = booksInteger(*row, "total_minor") - booksInteger(*row, "credited_minor") - paid;
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow, when credits exceed the total. With 300 in the pool, open invoices of 200 and 400
        // get 200 and 100.
        const long long settled = std::clamp(pool, 0LL, std::max(0LL, open));
        pool -= settled;
        paid += settled;
        const long long balance = open - settled;
        (*row)["paid_minor"] = paid;
        (*row)["balance_minor"] = balance;
        // The order of the tests matters: a late invoice that is partly paid shows as overdue, not
        // part_paid. One due today is not overdue yet.
        const std::string due = booksText(*row, "due_date");
        (*row)["payment_state"] = balance <= 0 ? "paid"
            : !due.empty() && due < today      ? "overdue"
            : paid > 0                         ? "part_paid"
                                               : "unpaid";
    }
    // The id was needed only to match rows with accounts and is not part of the result.
    for (Json& row : rows) {
        row.erase("customer_account_id");
    }
    std::stable_sort(rows.begin(), rows.end(),
        [](const Json& a, const Json& b) { return booksText(a, "placed_at") > booksText(b, "placed_at"); });
    return rows;
}

} // namespace fakebackend
