#pragma once

#include "features/navigation/settings_section.h"
#include "theme/app_icons.h"

namespace pos {

// The icon of a section in the settings menu.
AppIcon sectionIcon(SettingsSection section);

} // namespace pos
