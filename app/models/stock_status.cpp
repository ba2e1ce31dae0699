#include "models/stock_status.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"inStock", "In Stock", 0x10B981},
    {"lowStock", "Low Stock", 0xF59E0B},
    {"outOfStock", "Out of Stock", 0xEF4444},
};

} // namespace

QString label(StockStatus value) { return kInfo[int(value)].labelText(); }

Rgb color(StockStatus value) { return kInfo[int(value)].color(); }

QString textForm(StockStatus value) { return kInfo[int(value)].textForm("StockStatus"); }

} // namespace pos
