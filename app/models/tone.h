#pragma once

#include "models/rgb.h"

namespace pos {

// What a status look means (a pill, a badge, a coloured figure). The theme
// paints each tone in one colour, so a status never carries a colour of its
// own.
enum class Tone {
    neutral, // slate: draft, inactive, not billed
    info, // blue: ordinary facts
    success, // green: paid, in stock, received
    attention, // amber: low stock, partial
    warning, // orange: pending, on hold
    danger, // red: overdue, out of stock
    accent, // violet: new, transfer
    brand, // the shop's own colour
};

// The tone's colour. Brand has the shop's colour at run time; this is the
// colour of an unbranded till.
constexpr Rgb toneRgb(Tone tone)
{
    switch (tone) {
    case Tone::neutral:
        return Rgb(0x64748B);
    case Tone::info:
    case Tone::brand:
        return Rgb(0x2F6FED);
    case Tone::success:
        return Rgb(0x10B981);
    case Tone::attention:
        return Rgb(0xF59E0B);
    case Tone::warning:
        return Rgb(0xF97316);
    case Tone::danger:
        return Rgb(0xEF4444);
    case Tone::accent:
        return Rgb(0x8B5CF6);
    }
    return Rgb(0x64748B);
}

} // namespace pos
