#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// How a product or inventory row shows its stock quantity.
enum class StockStatus { inStock, lowStock, outOfStock };

QString label(StockStatus value);
Rgb color(StockStatus value);
Tone tone(StockStatus value);
// "StockStatus.inStock"
QString textForm(StockStatus value);

} // namespace pos
