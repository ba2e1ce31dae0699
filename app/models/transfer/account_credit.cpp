#include "models/transfer/account_credit.h"

#include "utils/json_reader.h"

namespace pos {

AccountCredit AccountCredit::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "AccountCredit");
    AccountCredit c;
    c.outstandingMinor = r.number("outstanding_minor");
    r.optNumber("overdue_minor"); // checked, not kept
    r.optNumber("credit_limit_minor");
    c.availableMinor = r.optNumber("available_minor");
    c.blockedReason = r.optText("blocked_reason");
    return c;
}

} // namespace pos
