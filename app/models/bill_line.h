#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One line of a past bill opened for a return.
struct BillLine {
    QString orderItemId;
    QString sku;
    QString name;
    qint64 quantity = 0; // bought
    qint64 returnedQuantity = 0;
    qint64 returnableQuantity = 0;
    qint64 unitRefundMinor = 0; // shown as the price of each
    bool serialized = true; // only "NONE" is not: serial items go back through the portal
    qint64 lineTotalMinor = 0; // with tax
    qint64 taxMinor = 0; // inside the line total

    static BillLine fromJson(const Json& json);

    friend bool operator==(const BillLine&, const BillLine&) = default;
};

} // namespace pos
