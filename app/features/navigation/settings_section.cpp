/*
 * Gives each settings section its title and the scope of its values, and lets other screens open
 * settings at a chosen section. The chosen section waits in a shared notifier until the settings
 * screen takes it.
 */
#include "features/navigation/settings_section.h"

#include "features/navigation/app_route.h"

namespace pos {

QString label(SettingsSection value)
{
    switch (value) {
    case SettingsSection::businessProfile:
        return QStringLiteral("Business Profile");
    case SettingsSection::invoiceGst:
        return QStringLiteral("Invoice & GST");
    case SettingsSection::devices:
        return QStringLiteral("Devices");
    case SettingsSection::payments:
        return QStringLiteral("Payments");
    case SettingsSection::security:
        return QStringLiteral("Security");
    case SettingsSection::sync:
        return QStringLiteral("Sync");
    case SettingsSection::about:
        return QStringLiteral("About");
    }
    // The switch has no default, so a compiler can warn about a section without a title.
    return {};
}

SettingScope scope(SettingsSection value)
{
    switch (value) {
    case SettingsSection::businessProfile:
    case SettingsSection::invoiceGst:
    case SettingsSection::payments:
        return SettingScope::backend;
    case SettingsSection::devices:
    case SettingsSection::security:
    case SettingsSection::sync:
        return SettingScope::device;
    case SettingsSection::about:
        return SettingScope::live;
    }
    return SettingScope::device;
}

QList<SettingsSection> allSettingsSections()
{
    // Written out by hand: a new section has to be added here as well as to both switches.
    return {SettingsSection::businessProfile, SettingsSection::invoiceGst, SettingsSection::devices, SettingsSection::payments,
        SettingsSection::security, SettingsSection::sync, SettingsSection::about};
}

const Provider<SettingsRequestNotifier> settingsRequestProvider
    = stateProvider<SettingsRequestNotifier>("settingsRequestProvider");

void openSettingsSection(ProviderContainer& container, SettingsSection section)
{
    // The request goes first, so a screen opened by the route change already finds it. If settings
    // is the current route, go() does nothing and only the request changes.
    container.read(settingsRequestProvider)->request(section);
    container.read(appRouteProvider)->go(AppRoute::settings);
}

} // namespace pos
