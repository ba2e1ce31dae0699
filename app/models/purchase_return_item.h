#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One line of goods sent back to a supplier.
struct PurchaseReturnItem {
    QString name;
    qint64 quantity = 0;
    QString sku;
    qint64 totalMinor = 0;

    static PurchaseReturnItem fromJson(const Json& json);

    friend bool operator==(const PurchaseReturnItem&, const PurchaseReturnItem&) = default;
};

} // namespace pos
