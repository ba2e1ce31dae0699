/*
 * Builds a past bill, with its return window, policy flags and lines, from the server's JSON. The
 * window and policy objects are checked for presence before anything is read from them, and the
 * lines are parsed last by BillLine.
 */
#include "models/return_bill.h"

#include "models/bill_match.h"
#include "utils/json.h"
#include "utils/json_reader.h"

namespace pos {

ReturnBill ReturnBill::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ReturnBill");
    ReturnBill out;
    out.orderId = r.text("order_id");
    // The order number stands in when there is no bill number, so the order number is read only in
    // that case.
    if (const auto bill = r.optText("bill_number")) {
        out.billNumber = *bill;
    } else {
        out.billNumber = r.text("order_number");
    }
    out.placedAt = r.time("placed_at").toLocalTime();
    out.totalMinor = r.optNumber("total_minor", kMaxAmountMinor).value_or(0);
    out.refundableMinor = r.optNumber("refundable_minor", kMaxAmountMinor).value_or(0);
    if (const Json* customer = r.optObject("customer")) {
        const detail::JsonReader c(*customer, "ReturnBill.customer");
        out.customerName = c.optText("name");
        out.customerPhone = c.optText("phone");
    }
    const Json* window = r.optObject("window");
    const Json* policy = r.optObject("policy");
    // Both checks must come before the reads below, and fail() must not return: the window pointer
    // is dereferenced right after them.
    if (!window) {
        r.fail("window", "is missing");
    }
    if (!policy) {
        r.fail("policy", "is missing");
    }
    const detail::JsonReader w(*window, "ReturnBill.window");
    // The flags go through jsonTrue rather than the reader, so by the rule in the header a value
    // such as 1 or "true" leaves the option off.
    out.windowOpen = jsonTrue(window, "open");
    // An absent day count becomes 0, which the member defines as no returns on counter bills.
    out.windowDays = w.optNumber("days", kMaxCount).value_or(0);
    out.closesOn = returnWindowDay(window);
    out.exchangesEnabled = jsonTrue(policy, "exchanges_enabled");
    out.storeCreditEnabled = jsonTrue(policy, "store_credit_enabled");
    out.lines = r.objects<BillLine>("lines", &BillLine::fromJson);
    return out;
}

} // namespace pos
