#pragma once

#include "models/tone.h"
#include "theme/brand_colors.h"

#include <QColor>

namespace pos {

// The ink of a tone: text, icons and the base of its tints.
QColor toneColor(Tone tone, const BrandColors& brand);

// How much of the ink a tint carries over white or a card. Every tinted
// surface takes one of these, through tintOf().
enum class TintLevel {
    Row, // a selected row (6 %)
    Wash, // a tinted frame's fill (8 %)
    Pill, // a pill or a badge (12 %)
    Edge, // a tinted frame's border (15 %)
};

double tintAlpha(TintLevel level);

// The one way to write a tint: the colour at a tint level, for a painter or,
// through AppColors::css(), a style sheet.
QColor tintOf(const QColor& ink, TintLevel level);

} // namespace pos
