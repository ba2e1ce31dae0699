#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// The kind of a stock movement.
enum class MovementType { sale, purchase, transfer, returned, adjustment };

QString label(MovementType value);
Rgb color(MovementType value);
Tone tone(MovementType value);
// "MovementType.sale"
QString textForm(MovementType value);
// Name of the icon the stock-movements list shows for the value.
QString icon(MovementType value);

} // namespace pos
