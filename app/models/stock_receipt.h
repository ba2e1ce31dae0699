#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// Goods-receipt state of a purchase order.
enum class StockReceipt { received, partial, pending, draft, cancelled };

QString label(StockReceipt value);
Rgb color(StockReceipt value);
Tone tone(StockReceipt value);
// "StockReceipt.received"
QString textForm(StockReceipt value);

} // namespace pos
