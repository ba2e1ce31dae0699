#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One handover invoice the server already made for an order.
struct SalesOrderDispatch {
    QString number; // the invoice's, else the order's, else empty
    qint64 totalMinor = 0;
    QString paymentStatus; // "paid": paid in full

    static SalesOrderDispatch fromJson(const Json& json);
};

} // namespace pos
