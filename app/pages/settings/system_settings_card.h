#pragma once

#include "models/settings/sync_settings.h"
#include "widgets/cards/app_card.h"

#include <optional>

class QStackedWidget;

namespace pos {

class ActionRunner;
class ProviderContainer;
class SwitchSetting;

// The sync switches again, applied the moment one is flipped. Like the sync
// form they change only the settings in memory.
class SystemSettingsCard : public AppCard {
    Q_OBJECT
public:
    explicit SystemSettingsCard(ProviderContainer& container, QWidget* parent = nullptr);

    // "Automatically sync data with backend every 5 minutes."
    static QString autoSyncLine(int intervalMinutes);

private:
    void showSync(const SyncSettings& sync);
    void flip(SyncSettings next);

    ProviderContainer& m_container;
    std::optional<SyncSettings> m_shown;
    QStackedWidget* m_stack;
    SwitchSetting* m_website;
    SwitchSetting* m_offline;
    SwitchSetting* m_auto;
    ActionRunner* m_applying;
};

} // namespace pos
