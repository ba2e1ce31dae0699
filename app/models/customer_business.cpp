/*
 * Reads a customer's credit account from JSON, with the balances taken from a nested object that
 * may be absent.
 */
#include "models/customer_business.h"

#include "utils/json_reader.h"

namespace pos {

CustomerBusiness CustomerBusiness::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "CustomerBusiness");
    CustomerBusiness b;
    b.accountCode = r.text("account_code");
    b.legalName = r.text("legal_name");
    b.gstin = r.optText("gstin");
    b.billingState = r.optText("billing_state");
    b.priceListName = r.optText("price_list_name");
    // Stays empty when absent, so no stated limit remains distinct from a limit of 0.
    b.creditLimitMinor = r.optNumber("credit_limit_minor");
    b.creditDays = r.optNumber("credit_days").value_or(0);
    b.status = r.optText("status").value_or(QStringLiteral("active"));
    b.holdReason = r.optText("hold_reason");
    if (const Json* credit = r.optObject("credit")) {
        // A second reader with its own label lets errors point to the nested object.
        const detail::JsonReader c(*credit, "CustomerBusiness.credit");
        b.outstandingMinor = c.optNumber("outstanding_minor").value_or(0);
        b.overdueMinor = c.optNumber("overdue_minor").value_or(0);
        b.availableMinor = c.optNumber("available_minor");
    }
    return b;
}

} // namespace pos
