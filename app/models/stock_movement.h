#pragma once

#include "models/movement_type.h"

#include <QString>

namespace pos {

// One movement of stock as the backend reports it; date and time as the
// list shows them.
struct StockMovement {
    MovementType type = MovementType::sale;
    QString product; // name, else SKU, else empty
    QString reference;
    QString date;
    QString time;
    qint64 quantity = 0;
};

} // namespace pos
