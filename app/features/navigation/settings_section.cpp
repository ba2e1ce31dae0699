#include "features/navigation/settings_section.h"

#include "features/navigation/app_route.h"

namespace pos {

const Provider<SettingsRequestNotifier> settingsRequestProvider {
    "settingsRequestProvider",
    [](ProviderContainer&) { return std::make_shared<SettingsRequestNotifier>(); },
};

void openSettingsSection(ProviderContainer& container, SettingsSection section)
{
    container.read(settingsRequestProvider)->request(section);
    container.read(appRouteProvider)->go(AppRoute::settings);
}

} // namespace pos
