#include "theme/tone_colors.h"

#include "theme/app_colors.h"

namespace pos {

QColor toneColor(Tone tone, const BrandColors& brand)
{
    switch (tone) {
    case Tone::Neutral:
        return AppColors::secondaryText();
    case Tone::Info:
        return AppColors::defaultBlue();
    case Tone::Success:
        return AppColors::positive();
    case Tone::Warning:
        return AppColors::amber();
    case Tone::Danger:
        return AppColors::negative();
    case Tone::Brand:
        return brand.primary;
    case Tone::Attention:
        return AppColors::offline();
    case Tone::Accent:
        return AppColors::violet();
    }
    return AppColors::secondaryText();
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
