#include "theme/tone_colors.h"

#include "theme/app_colors.h"

namespace pos {

QColor toneColor(Tone tone, const BrandColors& brand)
{
    // One table of tone colours (the base layer's); only the brand is the shop's own.
    if (tone == Tone::brand)
        return brand.primary;
    return QColor::fromRgb(toneRgb(tone).value());
}

double tintAlpha(TintLevel level)
{
    switch (level) {
    case TintLevel::Row:
        return 0.06;
    case TintLevel::Wash:
        return 0.08;
    case TintLevel::Pill:
        return 0.12;
    case TintLevel::Edge:
        return 0.15;
    }
    return 0.08;
}

QColor tintOf(const QColor& ink, TintLevel level) { return AppColors::withAlpha(ink, tintAlpha(level)); }

} // namespace pos
