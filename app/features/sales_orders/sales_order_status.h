#pragma once

#include "models/tone.h"

#include <QString>

namespace pos {

// The label of a sales order's status; a status the till does not know is
// shown as its own text.
QString salesOrderStatusLabel(const QString& status);
// Its look in the list and detail: grey unless it is to hand over (blue),
// partly handed over (orange) or handed over (green).
Tone salesOrderStatusTone(const QString& status);

} // namespace pos
