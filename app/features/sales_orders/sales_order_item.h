#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One line of a sales order.
struct SalesOrderItem {
    QString id;
    QString sku;
    QString name;
    qint64 quantity = 0; // pieces ordered
    qint64 dispatchedQuantity = 0; // handed over so far
    qint64 reservedQuantity = 0; // of the still owed, held on the shelf
    qint64 unitPriceMinor = 0;
    qint64 discountMinor = 0; // for the whole ordered quantity
    qint64 taxRateBps = 0;

    qint64 remaining() const { return quantity - dispatchedQuantity; }

    static SalesOrderItem fromJson(const Json& json);
};

} // namespace pos
