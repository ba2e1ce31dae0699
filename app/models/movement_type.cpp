#include "models/movement_type.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"sale", "Sale", 0x10B981, "point_of_sale"},
    {"purchase", "Purchase", 0x2F6FED, "local_shipping"},
    {"transfer", "Transfer", 0x8B5CF6, "swap_horiz"},
    {"returned", "Return", 0xF97316, "undo"},
    {"adjustment", "Adjustment", 0xF59E0B, "tune"},
};

} // namespace

QString label(MovementType value) { return kInfo[int(value)].labelText(); }

Rgb color(MovementType value) { return kInfo[int(value)].color(); }

QString textForm(MovementType value) { return kInfo[int(value)].textForm("MovementType"); }

QString icon(MovementType value) { return QLatin1String(kInfo[int(value)].icon); }

} // namespace pos
