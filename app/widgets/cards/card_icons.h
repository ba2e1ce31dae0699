#pragma once

#include <QIcon>

namespace pos {

// Icons of the summary cards, drawn like the theme's line icons (black, to be
// tinted with tinted()).
enum class CardIcon {
    trendingUp,
    trendingDown,
    // A filled circle with "!" cut out.
    error,
    // A filled circle with a check cut out.
    checkCircle,
    checkCircleOutline,
    barChart,
    cloudSync,
    cloudOff,
    wallet,
};

QIcon cardIcon(CardIcon which);

} // namespace pos
