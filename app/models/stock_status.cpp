#include "models/stock_status.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"inStock", "In Stock", Tone::success},
    {"lowStock", "Low Stock", Tone::attention},
    {"outOfStock", "Out of Stock", Tone::danger},
};

} // namespace

QString label(StockStatus value) { return kInfo[int(value)].labelText(); }

Rgb color(StockStatus value) { return kInfo[int(value)].color(); }

Tone tone(StockStatus value) { return kInfo[int(value)].tone; }

QString textForm(StockStatus value) { return kInfo[int(value)].textForm("StockStatus"); }

} // namespace pos
