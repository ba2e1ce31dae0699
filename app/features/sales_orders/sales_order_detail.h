#pragma once

#include "features/sales_orders/sales_order_dispatch.h"
#include "features/sales_orders/sales_order_item.h"
#include "features/sales_orders/sales_order_row.h"
#include "models/transfer/account_credit.h"

#include <QList>
#include <optional>

namespace pos {

// A whole sales order: its head, lines, handover invoices and the account's
// credit and terms.
struct SalesOrderDetail {
    SalesOrderRow row;
    QList<SalesOrderItem> items;
    QList<SalesOrderDispatch> dispatches;
    AccountCredit credit;
    bool pricesIncludeTax = false;
    qint64 creditDays = 0;
    // None: no credit terms, the customer pays in full at each handover. A
    // value, 0 included, is a credit limit.
    std::optional<qint64> creditLimitMinor;
    // As received: the handover sends it back to show what it was made from.
    QString updatedAt;

    static SalesOrderDetail fromJson(const Json& json);
};

} // namespace pos
