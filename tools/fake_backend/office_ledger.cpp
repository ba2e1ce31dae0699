/*
 * Works out the shop's figures afresh on each call from the accepted sales and booked returns in
 * the state, and writes nothing back. ledgerEntries lists the bills first and the returns after
 * them, so its result is not sorted by date; sumLedger then picks a period out of it by each
 * entry's own time. officeBills joins each sale with its returns, its exchange credit and what is
 * still owed on account, and customerRecords adds those bills up per mobile number. The exchange
 * credit comes from one helper, so the ledger and the bills agree on it.
 */
#include "fake_backend/office_ledger.h"

#include "fake_backend/office_books.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace fakebackend {

namespace {

// A missing key, a non-number or a non-object reads as 0, so callers can add the result up
// unchecked. contains comes before the lookup because operator[] on a const object must not be
// given a missing key.
long long ledgerInteger(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return 0;
    }
    return object[key].get<long long>();
}

// Missing, null and non-string values all come back as an empty string, which callers test for
// with empty().
std::string ledgerText(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return {};
    }
    return object[key].get<std::string>();
}

// The method as the till's dashboard and reports tell them apart: any
// other code is "other" there, and two such entries would replace each
// other, so they are one here.
std::string ledgerMethod(const std::string& code)
{
    return code == "cash" || code == "card" || code == "upi" ? code : std::string("other");
}

// The text is returned as the till sent it, so it may still fail to parse; callers that need a
// time bring their own fallback.
std::string ledgerPlacedAt(const AcceptedSale& sale)
{
    const std::string placed = ledgerText(sale.payload, "created_at");
    return placed.empty() ? wire::isoUtc(sale.receivedAt) : placed;
}

// The return credit that paid part of each exchange's replacement, by the
// replacement's event id.
std::map<std::string, long long> ledgerExchangeCredit(const BackendState& state)
{
    std::map<std::string, long long> out;
    for (const Json& booked : state.bookedReturns) {
        const Json request = booked.value("request", Json::object());
        const std::string eventId = ledgerText(request.value("exchange", Json::object()), "event_id");
        if (!eventId.empty()) {
            // What was credited but not refunded went into the replacement: 50000 credited and
            // 20000 refunded leaves 30000. Several returns naming the same event add up. The
            // result can be zero or less, so readers test for a positive credit before using it.
            out[eventId] += ledgerInteger(booked, "credit_minor") - ledgerInteger(booked, "refund_minor");
        }
    }
    return out;
}

// The last ten digits: the same mobile number however it was written.
std::string ledgerMobile(const std::string& phone)
{
    std::string digits;
    for (const char c : phone) {
        // The cast matters because isdigit is undefined for negative char values, which bytes
        // outside ASCII can be.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    // Twelve digits with a country code lose the first two. A shorter number is returned whole, so
    // a caller that needs a full mobile number has to check the length.
    return digits.size() > 10 ? digits.substr(digits.size() - 10) : digits;
}

} // namespace

std::optional<Clock::time_point> periodStartOf(const std::optional<std::string>& period, Clock::time_point now)
{
    // An empty optional equals none of the codes, so no period given falls through to the end and
    // means no limit.
    if (period == "today") {
        return wire::parseIso(wire::isoDay(now));
    }
    if (period == "month") {
        // The first eight characters hold the year, the month and both dashes, so the 17th turns
        // into the 1st of the same month.
        return wire::parseIso(wire::isoDay(now).substr(0, 8) + "01");
    }
    for (const auto& [code, days] : {std::pair{"7d", 7}, {"30d", 30}, {"90d", 90}}) {
        if (period == code) {
            // Counted back from this very moment, not from midnight: "7d" is the last 168 hours,
            // so its earliest day is usually a partial one.
            return now - std::chrono::hours(24 * days);
        }
    }
    return std::nullopt;
}

std::vector<LedgerEntry> ledgerEntries(const BackendState& state)
{
    std::vector<LedgerEntry> out;
    const std::map<std::string, long long> exchangeCredit = ledgerExchangeCredit(state);
    for (const std::string& eventId : state.acceptedOrder) {
        const auto found = state.acceptedSales.find(eventId);
        if (found == state.acceptedSales.end()) {
            continue;
        }
        const Json& p = found->second.payload;
        const Json totals = p.value("totals", Json::object());
        LedgerEntry e;
        // A created_at that is there but cannot be read falls back to the time of receipt, so a
        // bill is never left out for its date.
        e.at = wire::parseIso(ledgerPlacedAt(found->second)).value_or(found->second.receivedAt);
        e.bill = true;
        e.salesMinor = ledgerInteger(totals, "total_minor");
        e.subtotalMinor = ledgerInteger(totals, "subtotal_minor");
        e.discountMinor = ledgerInteger(totals, "discount_minor");
        e.taxMinor = ledgerInteger(totals, "tax_minor");
        for (const Json& line : p.value("items", Json::array())) {
            const long long qty = ledgerInteger(line, "quantity");
            e.items += qty;
            e.lines.push_back(
                {ledgerText(line, "variant_id"), ledgerText(line, "name"), qty, ledgerInteger(line, "line_total_minor")});
        }
        for (const Json& pay : p.value("payments", Json::array())) {
            // Added, not assigned, since several rows can share a method: a wallet row and an
            // on_account row both land in "other".
            e.money[ledgerMethod(ledgerText(pay, "method"))] += ledgerInteger(pay, "amount_minor");
        }
        // Without this the methods would fall short of the sale: a replacement of 80000 paid with
        // 50000 cash and 30000 credit needs 30000 under "other" to reach its total.
        if (const auto credit = exchangeCredit.find(eventId); credit != exchangeCredit.end() && credit->second > 0) {
            e.money["other"] += credit->second;
        }
        out.push_back(std::move(e));
    }
    // Goods that came back count against the day they came back on: the
    // sales, the tax and the items are net of them, money paid back leaves
    // its method, and credit spent on an exchange leaves "other", where the
    // replacement took it in.
    const std::vector<std::vector<ReturnedPart>> parts = returnedParts(state);
    // parts runs parallel to bookedReturns, so one index must serve both and neither may be
    // filtered or sorted on its own.
    for (std::size_t i = 0; i < state.bookedReturns.size(); ++i) {
        const Json& booked = state.bookedReturns[i];
        const auto at = wire::parseIso(ledgerText(booked, "created_at"));
        // Unlike a bill, a return has no second time to fall back on here, so without a readable
        // date it makes no entry.
        if (!at) {
            continue;
        }
        LedgerEntry e;
        e.at = *at;
        const long long credit = ledgerInteger(booked, "credit_minor");
        long long tax = 0;
        for (const ReturnedPart& part : parts[i]) {
            tax += part.taxMinor;
            e.items -= part.quantity;
            e.lines.push_back({part.variantId, std::string(), -part.quantity, -part.amountMinor});
        }
        e.salesMinor = -credit;
        e.taxMinor = -tax;
        // The credit includes tax, so the subtotal is what remains without it: 11800 credited with
        // 1800 tax gives sales -11800, tax -1800 and subtotal -10000.
        e.subtotalMinor = -(credit - tax);
        long long refunded = 0;
        for (const Json& refund : booked.value("refunds", Json::array())) {
            const long long amount = ledgerInteger(refund, "amount_minor");
            const std::string payout = ledgerText(refund, "payout_method");
            // Store credit ends up under "other", because ledgerMethod maps "wallet" there.
            e.money[ledgerMethod(payout == "store_credit" ? "wallet" : payout)] -= amount;
            refunded += amount;
        }
        // Keeps the methods equal to the entry's sales: with 50000 credited and 20000 refunded in
        // cash, cash gets -20000 and "other" -30000.
        if (credit - refunded != 0) {
            e.money["other"] -= credit - refunded;
        }
        out.push_back(std::move(e));
    }
    return out;
}

LedgerSums sumLedger(
    const std::vector<LedgerEntry>& entries, std::optional<Clock::time_point> from, std::optional<Clock::time_point> until)
{
    LedgerSums sums;
    for (const LedgerEntry& e : entries) {
        // The start is included and the end is not, so two periods that meet at one instant count
        // an entry there once.
        if ((from && e.at < *from) || (until && e.at >= *until)) {
            continue;
        }
        sums.orders += e.bill ? 1 : 0;
        sums.items += e.items;
        sums.subtotalMinor += e.subtotalMinor;
        sums.discountMinor += e.discountMinor;
        sums.taxMinor += e.taxMinor;
        sums.salesMinor += e.salesMinor;
        for (const auto& [method, amount] : e.money) {
            sums.money[method] += amount;
        }
    }
    return sums;
}

Json moneyJson(const std::map<std::string, long long>& money)
{
    Json out = Json::array();
    for (const char* method : {"cash", "card", "upi", "other"}) {
        const auto found = money.find(method);
        // Only zero is dropped. A negative amount stays, as when more was refunded by a method
        // than was taken.
        if (found != money.end() && found->second != 0) {
            out.push_back({{"method", method}, {"amount_minor", found->second}});
        }
    }
    return out;
}

std::vector<OfficeBill> officeBills(const BackendState& state, Clock::time_point now)
{
    const std::map<std::string, long long> credited = creditedByOrder(state);
    const std::map<std::string, long long> exchangeCredit = ledgerExchangeCredit(state);
    // What is still owed on the bills put on a business account.
    std::map<std::string, long long> owed;
    for (const Json& row : wholesaleInvoiceRows(state, now)) {
        // These ids are matched against each sale's order id further down, not against its event
        // id.
        owed[ledgerText(row, "id")] = ledgerInteger(row, "balance_minor");
    }
    std::vector<OfficeBill> out;
    for (const std::string& eventId : state.acceptedOrder) {
        const auto found = state.acceptedSales.find(eventId);
        if (found == state.acceptedSales.end()) {
            continue;
        }
        const AcceptedSale& sale = found->second;
        OfficeBill b;
        // Points into the state, so an OfficeBill is good only while the state keeps that sale.
        b.sale = &sale;
        b.eventId = eventId;
        b.placedAt = ledgerPlacedAt(sale);
        b.placed = wire::parseIso(b.placedAt).value_or(sale.receivedAt);
        b.totalMinor = ledgerInteger(sale.payload.value("totals", Json()), "total_minor");
        bool onAccount = false;
        for (const Json& pay : sale.payload.value("payments", Json::array())) {
            b.payments.push_back(pay);
            if (ledgerText(pay, "method") == "on_account") {
                // Put on account is not paid yet: 40000 cash and 60000 on account make paidMinor
                // 40000, though both rows stay in payments.
                onAccount = true;
            } else {
                b.paidMinor += ledgerInteger(pay, "amount_minor");
            }
        }
        if (const auto credit = exchangeCredit.find(eventId); credit != exchangeCredit.end() && credit->second > 0) {
            // The added row counts as a payment of its own, so cash plus credit makes the bill
            // "split" below.
            b.payments.push_back({{"method", "wallet"}, {"amount_minor", credit->second}, {"reference", nullptr}});
            b.paidMinor += credit->second;
        }
        const auto back = credited.find(sale.orderId);
        b.creditedMinor = back == credited.end() ? 0 : back->second;
        std::tie(b.status, b.paymentStatus) = billStatusAfterReturns(b.totalMinor, b.creditedMinor);
        // Once goods came back, the status from the returns stands; "pending" is only for an
        // untouched account bill with a balance left.
        if (b.creditedMinor <= 0 && onAccount) {
            const auto left = owed.find(sale.orderId);
            if (left != owed.end() && left->second > 0) {
                b.paymentStatus = "pending";
            }
        }
        // Rows are counted, not distinct methods, so two cash rows also read "split". With no rows
        // the code stays null.
        if (b.payments.size() == 1) {
            b.paymentCode = ledgerText(b.payments[0], "method").empty() ? "other" : ledgerText(b.payments[0], "method");
        } else if (b.payments.size() > 1) {
            b.paymentCode = "split";
        }
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<Json> customerRecords(const BackendState& state, Clock::time_point now)
{
    // A copy, so the totals added below start again from the known figures on each call and never
    // pile up in the state.
    std::vector<Json> records = state.customers;
    std::map<std::string, std::size_t> byMobile;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string mobile = ledgerMobile(ledgerText(records[i], "phone"));
        if (!mobile.empty()) {
            // emplace keeps the first record for a number; a later record with the same number
            // stays in the list but gets no bills.
            byMobile.emplace(mobile, i);
        }
    }
    // Finds or adds the record for a customer, and gives null without a full ten-digit mobile. The
    // pointer must be used before the next call, since push_back may move the records; byMobile
    // holds indexes for the same reason.
    const auto recordOf = [&](const Json& customer) -> Json* {
        const std::string phone = ledgerText(customer, "phone");
        const std::string mobile = ledgerMobile(phone);
        if (mobile.size() != 10) {
            return nullptr;
        }
        const auto known = byMobile.find(mobile);
        if (known != byMobile.end()) {
            return &records[known->second];
        }
        const std::string name = ledgerText(customer, "name");
        // The id is built from the number, so the same customer gets the same id each time the
        // list is made.
        records.push_back({{"id", "cus_m" + mobile}, {"name", name.empty() ? Json() : Json(name)}, {"phone", phone},
            {"segment", "new"}, {"total_orders", 0}, {"total_spent_minor", 0}, {"store_credit_minor", 0}, {"loyalty_points", 0},
            {"last_order_at", nullptr}, {"email", nullptr}, {"address", nullptr}, {"notes", nullptr}, {"account_code", nullptr},
            {"business", nullptr}, {"recent_bills", Json::array()}});
        byMobile.emplace(mobile, records.size() - 1);
        return &records.back();
    };
    for (const OfficeBill& b : officeBills(state, now)) {
        Json* c = recordOf(b.sale->payload.value("customer", Json()));
        if (!c) {
            continue;
        }
        // Counts the items as sold. Returns lower only the money spent: a bill of 80000 with 30000
        // back adds 50000.
        long long items = 0;
        for (const Json& line : b.sale->payload.value("items", Json::array())) {
            items += ledgerInteger(line, "quantity");
        }
        (*c)["total_orders"] = ledgerInteger(*c, "total_orders") + 1;
        (*c)["total_spent_minor"] = ledgerInteger(*c, "total_spent_minor") + b.totalMinor - b.creditedMinor;
        // Compared as text, which follows time for ISO stamps of one format. A null date reads as
        // empty and sorts before any stamp.
        if (ledgerText(*c, "last_order_at") < b.placedAt) {
            (*c)["last_order_at"] = b.placedAt;
        }
        Json bills = c->value("recent_bills", Json::array());
        // Bills arrive in booking order, so inserting at the front puts the latest booked first.
        bills.insert(bills.begin(), Json{{"placed_at", b.placedAt}, {"items", items}, {"total_minor", b.totalMinor}});
        (*c)["recent_bills"] = bills;
    }
    // Refunds kept as store credit are the customer's to spend.
    for (const Json& booked : state.bookedReturns) {
        long long kept = 0;
        for (const Json& refund : booked.value("refunds", Json::array())) {
            kept += ledgerText(refund, "payout_method") == "store_credit" ? ledgerInteger(refund, "amount_minor") : 0;
        }
        if (kept == 0) {
            continue;
        }
        const Json request = booked.value("request", Json::object());
        // A customer object in the request wins; otherwise the name and phone kept with the return
        // are used, in the same shape recordOf reads.
        const Json named = request.value("customer", Json()).is_object()
            ? request["customer"]
            : Json{{"name", booked.value("customer_name", Json())}, {"phone", booked.value("customer_phone", Json())}};
        if (Json* c = recordOf(named)) {
            (*c)["store_credit_minor"] = ledgerInteger(*c, "store_credit_minor") + kept;
        }
    }
    return records;
}

} // namespace fakebackend
