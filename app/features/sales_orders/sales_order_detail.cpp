/*
 * Builds a full order from one JSON object in two passes: SalesOrderRow takes the head keys, then
 * the reader here takes the lines, dispatches, credit and terms.
 */
#include "features/sales_orders/sales_order_detail.h"

#include "utils/json_reader.h"

namespace pos {

SalesOrderDetail SalesOrderDetail::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesOrderDetail");
    // Stands in for an absent account, so the credit limit then reads as none instead of failing.
    static const Json noAccount = Json::object();
    const Json* accountJson = r.optObject("account");
    const detail::JsonReader account(accountJson ? *accountJson : noAccount, "SalesOrderDetail.account");

    SalesOrderDetail order;
    order.row = SalesOrderRow::fromJson(json);
    order.items = r.objects<SalesOrderItem>("items", SalesOrderItem::fromJson);
    order.dispatches = r.optObjects<SalesOrderDispatch>("dispatches", SalesOrderDispatch::fromJson);
    // An order sent without a credit object is parsed as one with 0 outstanding.
    static const Json noCredit = Json{{"outstanding_minor", 0}};
    const Json* credit = r.optObject("credit");
    order.credit = AccountCredit::fromJson(credit ? *credit : noCredit);
    order.pricesIncludeTax = r.optBoolean("prices_include_tax").value_or(false);
    order.creditDays = r.optNumber("credit_days", kMaxCount).value_or(0);
    order.creditLimitMinor = account.optNumber("credit_limit_minor", kMaxAmountMinor);
    order.updatedAt = r.text("updated_at");
    return order;
}

} // namespace pos
