/*
 * Turns one dispatch object into a SalesOrderDispatch; the total is the one key it insists on.
 */
#include "features/sales_orders/sales_order_dispatch.h"

#include "utils/json_reader.h"

namespace pos {

SalesOrderDispatch SalesOrderDispatch::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesOrderDispatch");
    SalesOrderDispatch dispatch;
    // With invoice_number "A1" and order_number "B2" the number is "A1"; B2 counts only when the
    // first is absent.
    std::optional<QString> number = r.optText("invoice_number");
    if (!number) {
        number = r.optText("order_number");
    }
    dispatch.number = number.value_or(QString());
    dispatch.totalMinor = r.number("total_minor", kMaxAmountMinor);
    dispatch.paymentStatus = r.optText("payment_status").value_or(QString());
    return dispatch;
}

} // namespace pos
