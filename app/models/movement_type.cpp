/*
 * Maps a stock movement kind to its label, colour, tone, text form and icon name through one
 * constant table indexed by the enumeration value.
 */
#include "models/movement_type.h"

#include "models/enum_info.h"

namespace pos {

namespace {

// Rows must follow the order of MovementType, since the value is the index. The fourth column must
// stay filled: it defaults to null in EnumInfo, and icon() would then return an empty name.
constexpr EnumInfo kMovementTypeInfo[] = {
    {"sale", "Sale", Tone::success, "point_of_sale"},
    {"purchase", "Purchase", Tone::info, "local_shipping"},
    {"transfer", "Transfer", Tone::accent, "swap_horiz"},
    {"returned", "Return", Tone::warning, "undo"},
    {"adjustment", "Adjustment", Tone::attention, "tune"},
};

} // namespace

QString label(MovementType value) { return kMovementTypeInfo[int(value)].labelText(); }

Rgb color(MovementType value) { return kMovementTypeInfo[int(value)].color(); }

Tone tone(MovementType value) { return kMovementTypeInfo[int(value)].tone; }

QString textForm(MovementType value) { return kMovementTypeInfo[int(value)].textForm("MovementType"); }

QString icon(MovementType value) { return QLatin1String(kMovementTypeInfo[int(value)].icon); }

} // namespace pos
