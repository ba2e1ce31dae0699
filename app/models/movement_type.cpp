#include "models/movement_type.h"

namespace pos {

namespace {

struct Info {
    const char* name;
    const char* label;
    quint32 rgb;
    const char* icon;
};

constexpr Info kInfo[] = {
    {"sale", "Sale", 0x10B981, "point_of_sale"},
    {"purchase", "Purchase", 0x2F6FED, "local_shipping"},
    {"transfer", "Transfer", 0x8B5CF6, "swap_horiz"},
    {"returned", "Return", 0xF97316, "undo"},
    {"adjustment", "Adjustment", 0xF59E0B, "tune"},
};

} // namespace

QString label(MovementType value) { return QString::fromUtf8(kInfo[int(value)].label); }

Rgb color(MovementType value) { return Rgb(kInfo[int(value)].rgb); }

QString textForm(MovementType value) { return QStringLiteral("MovementType.") + QLatin1String(kInfo[int(value)].name); }

QString icon(MovementType value) { return QLatin1String(kInfo[int(value)].icon); }

} // namespace pos
