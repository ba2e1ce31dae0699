/*
 * Sets up a fixed-height button that forwards its clicks to a stored callback and takes its icon
 * colour from the brand.
 */
#include "widgets/controls/clear_filters_button.h"

#include "theme/app_icons.h"
#include "theme/brand_x.h"

namespace pos {

ClearFiltersButton::ClearFiltersButton(std::function<void()> onTap, QWidget* parent) :
    QPushButton(QStringLiteral("Clear Filters"), parent)
{
    setObjectName(QStringLiteral("clearFiltersButton"));
    setProperty("role", "clearFilters");
    setFixedHeight(46);
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (onTap) {
        connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    followBrand(this, [this](const BrandColors& b) { setIcon(tintedIcon(appIcon(AppIcon::filterOff), b.primary, 18)); });
}

} // namespace pos
