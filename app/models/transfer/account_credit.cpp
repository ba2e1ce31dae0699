/*
 * Reads a business account's credit state from the backend's JSON, keeping what is owed, what is
 * left and why credit is blocked.
 */
#include "models/transfer/account_credit.h"

#include "utils/json_reader.h"

namespace pos {

AccountCredit AccountCredit::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "AccountCredit");
    AccountCredit c;
    c.outstandingMinor = r.number("outstanding_minor", kMaxAmountMinor);
    r.optNumber("overdue_minor", kMaxAmountMinor); // checked, not kept
    r.optNumber("credit_limit_minor", kMaxAmountMinor);
    // Stays unset when no figure is sent, so an unknown limit is not mistaken for 0 credit left.
    c.availableMinor = r.optNumber("available_minor", kMaxAmountMinor);
    c.blockedReason = r.optText("blocked_reason");
    return c;
}

} // namespace pos
