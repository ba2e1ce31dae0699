#pragma once

#include "utils/json_fwd.h"

#include <QCoroTask>
#include <optional>

namespace pos {

class BackendApi;

// What the till learnt of the cash it paid back on today's returns.
struct CashRefunds {
    // None when the answer could not be had or read: nothing is known, which
    // is not the same as nothing refunded.
    std::optional<qint64> sumMinor;
    // The answer held as many rows as may be asked for, so more returns may
    // have been left out.
    bool mayMissSome = false;

    friend bool operator==(const CashRefunds&, const CashRefunds&) = default;
};

// The most returns one answer holds.
inline constexpr int kRefundRowsAsked = 100;

// Sums "refund_minor" (truncated) over the rows of "returns" whose
// "refund_mode" is "cash". A missing list, a row that is not an object or
// a row without a numeric "refund_minor" leaves the sum unknown.
CashRefunds cashRefundsOf(const Json& answer);

// Asks the backend for today's returns of this till; never throws.
QCoro::Task<CashRefunds> loadCashRefunds(BackendApi& api);

} // namespace pos
