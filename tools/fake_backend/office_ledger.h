#pragma once

// The office's one reckoning of the till's trade: every bill and every
// booked return as a dated entry of the books, each bill with how it was
// paid and where it stands, and the customers the bills named. The
// dashboard, the reports, the sales history and the customers list all read
// their figures from here, so a figure reads the same wherever it is shown.
// Plain functions over the state; the caller holds the backend's lock.

#include "fake_backend/backend_state.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fakebackend {

// The earliest time a period code ("today", "7d", "30d", "90d", "month")
// still shows; none for any other code (all of time).
std::optional<Clock::time_point> periodStartOf(const std::optional<std::string>& period, Clock::time_point now);

// What one entry did to a product's sales: a bill's line, or goods that
// came back (negative).
struct LedgerLine {
    std::string variantId;
    // The name the line carried, if any.
    std::string name;
    long long quantity = 0;
    long long amountMinor = 0;
};

// One change to the day's trade: a bill adds its total, a return takes back
// the value of the goods that came back. Money is by the method the till
// reads ("cash", "card", "upi", and "other" for the rest), net of what was
// paid back, so the methods of any period add up to its sales.
struct LedgerEntry {
    Clock::time_point at;
    // A bill counts as an order; a return does not.
    bool bill = false;
    long long salesMinor = 0;
    long long subtotalMinor = 0;
    long long discountMinor = 0;
    long long taxMinor = 0;
    long long items = 0;
    std::map<std::string, long long> money;
    std::vector<LedgerLine> lines;
};

std::vector<LedgerEntry> ledgerEntries(const BackendState& state);

struct LedgerSums {
    long long orders = 0;
    long long items = 0;
    long long subtotalMinor = 0;
    long long discountMinor = 0;
    long long taxMinor = 0;
    long long salesMinor = 0;
    std::map<std::string, long long> money;
};

// The entries at or after `from` and before `until`; an open end is no limit.
LedgerSums sumLedger(
    const std::vector<LedgerEntry>& entries, std::optional<Clock::time_point> from, std::optional<Clock::time_point> until);

// The money of a period in the order the till shows it, without the
// methods that came to nothing.
Json moneyJson(const std::map<std::string, long long>& money);

// One bill as the office keeps it.
struct OfficeBill {
    const AcceptedSale* sale = nullptr;
    std::string eventId;
    std::string placedAt;
    Clock::time_point placed;
    long long totalMinor = 0;
    // As sent, and the return credit that paid part of an exchange's
    // replacement ("wallet", which the till sends no row for).
    Json payments = Json::array();
    // Paid other than on account, the credit included.
    long long paidMinor = 0;
    // The value of the goods that came back on it.
    long long creditedMinor = 0;
    std::string status;
    std::string paymentStatus;
    // The one method it was paid by, "split" for more, null for none.
    Json paymentCode;
};

// Every bill, in the order they were booked.
std::vector<OfficeBill> officeBills(const BackendState& state, Clock::time_point now);

// The customers as the customers list answers them: those the office knew,
// with the bills that named them since, and one for every other mobile
// number a bill named.
std::vector<Json> customerRecords(const BackendState& state, Clock::time_point now);

} // namespace fakebackend
