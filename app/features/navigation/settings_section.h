#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "models/settings/setting_scope.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// The sections of the settings screen, in menu order. Other screens open it
// at one of them. The menu's icon of each is the screens' own choice.
enum class SettingsSection { businessProfile, invoiceGst, devices, payments, security, sync, about };

QString label(SettingsSection value);
// Where the section's values come from: the chip its card shows.
SettingScope scope(SettingsSection value);
QList<SettingsSection> allSettingsSections();

// The section the settings screen is asked to open at; the screen takes the
// request (clearing it) when it opens.
class SettingsRequestNotifier final : public StateNotifier<std::optional<SettingsSection>> {
    Q_OBJECT
public:
    void request(SettingsSection section) { setState(section); }
    void clear()
    {
        if (state())
            setState(std::nullopt);
    }
    std::optional<SettingsSection> take()
    {
        std::optional<SettingsSection> requested = state();
        if (requested)
            setState(std::nullopt);
        return requested;
    }
};

extern const Provider<SettingsRequestNotifier> settingsRequestProvider;

// Records the section and switches the shell to the settings route.
void openSettingsSection(ProviderContainer& container, SettingsSection section);

} // namespace pos
