#pragma once

#include "features/sales_orders/sales_order_row.h"

#include <QList>
#include <QMap>

namespace pos {

// One answer of the sales orders list: the rows of the tab asked for and the
// number of orders per tab.
struct SalesOrderList {
    QList<SalesOrderRow> rows;
    QMap<QString, qint64> counts; // by tab key; empty when the server sends none

    // Any bad row fails the whole answer.
    static SalesOrderList fromJson(const Json& json);
};

} // namespace pos
