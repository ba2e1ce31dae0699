#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <optional>

namespace pos {

// The sections of the settings screen that other screens open it at.
enum class SettingsSection { businessProfile, devices, sync };

// The section the settings screen is asked to open at; the screen takes the
// request (clearing it) when it opens.
class SettingsRequestNotifier final : public StateNotifier<std::optional<SettingsSection>> {
public:
    void request(SettingsSection section) { setState(section); }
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
