/*
 * Answers for the wording, colour and tone of a stock level from one constant table indexed by the
 * enum's integer value.
 */
#include "models/stock_status.h"

#include "models/enum_info.h"

namespace pos {

namespace {

// Row order must match StockStatus: outOfStock is 2 and reads the third row. Reordering one
// without the other swaps the labels.
constexpr EnumInfo kStockStatusInfo[] = {
    {"inStock", "In Stock", Tone::success},
    {"lowStock", "Low Stock", Tone::attention},
    {"outOfStock", "Out of Stock", Tone::danger},
};

} // namespace

QString label(StockStatus value) { return kStockStatusInfo[int(value)].labelText(); }

Rgb color(StockStatus value) { return kStockStatusInfo[int(value)].color(); }

Tone tone(StockStatus value) { return kStockStatusInfo[int(value)].tone; }

QString textForm(StockStatus value) { return kStockStatusInfo[int(value)].textForm("StockStatus"); }

} // namespace pos
