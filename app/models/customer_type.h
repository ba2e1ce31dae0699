#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// A retail customer's segment.
enum class CustomerType { regular, vip, newcomer, inactive };

QString label(CustomerType value);
Rgb color(CustomerType value);
Tone tone(CustomerType value);
// "CustomerType.regular"
QString textForm(CustomerType value);

} // namespace pos
