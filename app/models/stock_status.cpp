#include "models/stock_status.h"

namespace pos {

namespace {

struct Info {
    const char* name;
    const char* label;
    quint32 rgb;
};

constexpr Info kInfo[] = {
    {"inStock", "In Stock", 0x10B981},
    {"lowStock", "Low Stock", 0xF59E0B},
    {"outOfStock", "Out of Stock", 0xEF4444},
};

} // namespace

QString label(StockStatus value) { return QString::fromUtf8(kInfo[int(value)].label); }

Rgb color(StockStatus value) { return Rgb(kInfo[int(value)].rgb); }

QString textForm(StockStatus value) { return QStringLiteral("StockStatus.") + QLatin1String(kInfo[int(value)].name); }

} // namespace pos
