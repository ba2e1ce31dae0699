#pragma once

#include "models/group_total.h"
#include "utils/json_fwd.h"

namespace pos {

// Totals of the sales history for the current filter.
struct SalesStats {
    qint64 totalOrders = 0;
    qint64 salesMinor = 0;
    GroupTotal completed;
    GroupTotal open;
    GroupTotal closed;

    // Every key is required, "sales_orders" too, though it is not kept.
    static SalesStats fromJson(const Json& json);

    friend bool operator==(const SalesStats&, const SalesStats&) = default;
};

} // namespace pos
