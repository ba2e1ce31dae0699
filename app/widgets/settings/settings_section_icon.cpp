/*
 * Maps a settings section to its menu icon; the switch has no default, so a compiler that warns of
 * unhandled enum values can point out a new section, which until then gets the gear.
 */
#include "widgets/settings/settings_section_icon.h"

namespace pos {

AppIcon sectionIcon(SettingsSection section)
{
    switch (section) {
    case SettingsSection::businessProfile:
        return AppIcon::store;
    case SettingsSection::invoiceGst:
        return AppIcon::invoice;
    case SettingsSection::devices:
        return AppIcon::posTerminal;
    case SettingsSection::payments:
        return AppIcon::payments;
    case SettingsSection::security:
        return AppIcon::lock;
    case SettingsSection::sync:
        return AppIcon::cloudSync;
    case SettingsSection::about:
        return AppIcon::alertCircle;
    }
    return AppIcon::gear;
}

} // namespace pos
