#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One line taken back in a counter return.
struct ReturnedLine {
    QString name;
    QString sku;
    qint64 quantity = 0;
    qint64 amountMinor = 0;
    // Only "WRITE_OFF"; anything else went back into stock.
    bool writtenOff = false;

    static ReturnedLine fromJson(const Json& json);

    friend bool operator==(const ReturnedLine&, const ReturnedLine&) = default;
};

} // namespace pos
