#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One item line of an order's detail.
struct OrderLine {
    QString name;
    QString sku;
    qint64 quantity = 0;
    qint64 unitPriceMinor = 0;
    qint64 lineTotalMinor = 0;

    static OrderLine fromJson(const Json& json);

    friend bool operator==(const OrderLine&, const OrderLine&) = default;
};

} // namespace pos
