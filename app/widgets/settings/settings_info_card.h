#pragma once

#include "models/settings/setting_scope.h"
#include "widgets/cards/app_card.h"

namespace pos {

// The read-only card of the terminal's facts: its heading, and the child
// scrolling under it.
class SettingsInfoCard : public AppCard {
    Q_OBJECT
public:
    SettingsInfoCard(SettingScope scope, QWidget* child, QWidget* parent = nullptr);
};

} // namespace pos
