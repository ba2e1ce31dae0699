/*
 * Translates between a returns tab and its key, label and icon through one table indexed by the
 * enum's value.
 */
#include "models/returns_tab.h"

namespace pos {

namespace {

struct ReturnsTabInfo {
    const char* key;
    const char* label;
    const char* icon;
};

// Row order must match ReturnsTab, because both directions cast between index and enum: "exchange"
// sits in row 1 and so becomes ReturnsTab(1).
constexpr ReturnsTabInfo kReturnsTabs[] = {
    {"return", "Sales Return", "undo"},
    {"exchange", "Exchange", "swap_horiz"},
    {"purchase", "Purchase Return", "local_shipping"},
};

} // namespace

ReturnsTab returnsTabOf(const QString& key)
{
    for (int i = 0; i < 3; ++i) {
        if (key == QLatin1String(kReturnsTabs[i].key)) {
            return ReturnsTab(i);
        }
    }
    return ReturnsTab::salesReturn;
}

QString key(ReturnsTab tab) { return QLatin1String(kReturnsTabs[int(tab)].key); }

QString label(ReturnsTab tab) { return QLatin1String(kReturnsTabs[int(tab)].label); }

QString icon(ReturnsTab tab) { return QLatin1String(kReturnsTabs[int(tab)].icon); }

} // namespace pos
