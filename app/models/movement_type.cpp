#include "models/movement_type.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"sale", "Sale", Tone::success, "point_of_sale"},
    {"purchase", "Purchase", Tone::info, "local_shipping"},
    {"transfer", "Transfer", Tone::accent, "swap_horiz"},
    {"returned", "Return", Tone::warning, "undo"},
    {"adjustment", "Adjustment", Tone::attention, "tune"},
};

} // namespace

QString label(MovementType value) { return kInfo[int(value)].labelText(); }

Rgb color(MovementType value) { return kInfo[int(value)].color(); }

Tone tone(MovementType value) { return kInfo[int(value)].tone; }

QString textForm(MovementType value) { return kInfo[int(value)].textForm("MovementType"); }

QString icon(MovementType value) { return QLatin1String(kInfo[int(value)].icon); }

} // namespace pos
