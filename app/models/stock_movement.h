#pragma once

#include "models/movement_type.h"
#include "utils/json_fwd.h"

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

    friend bool operator==(const StockMovement&, const StockMovement&) = default;
};

// One movement of the server's feed. The group picks the type (unknown:
// adjustment); the time is shown in local time as "5 Mar 2025" and
// "3:07 PM"; the quantity must be a whole JSON integer.
StockMovement movementFromJson(const Json& json);

} // namespace pos
