#pragma once

#include "models/sales_order.h"
#include "models/sales_stats.h"
#include "utils/json_fwd.h"

#include <QList>

namespace pos {

// One answer of the sales history list: the orders in the server's order
// and their totals.
struct SalesData {
    QList<SalesOrder> orders;
    SalesStats stats;

    // One unreadable order or stats value refuses the whole answer.
    static SalesData fromJson(const Json& json);

    friend bool operator==(const SalesData&, const SalesData&) = default;
};

} // namespace pos
