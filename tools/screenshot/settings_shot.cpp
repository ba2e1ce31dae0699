/*
 * Shows the demo till's settings page at the section that the shot's name asks for. The name is
 * turned into a section, which a hook requests through the container, and the shared billing shot
 * renderer does the rest.
 */
#include "settings_shot.h"

#include "billing_shot.h"
#include "features/navigation/settings_section.h"

namespace pos {

namespace {

// Uses what follows the first dash: "settings-sync" gives "sync". Plain "settings" has no dash and
// gives an empty key, which ends at the business profile, as does an unknown one.
SettingsSection shotSection(const QString& name)
{
    const QString key = name.section(QLatin1Char('-'), 1);
    if (key == QLatin1String("invoice")) {
        return SettingsSection::invoiceGst;
    }
    if (key == QLatin1String("payments")) {
        return SettingsSection::payments;
    }
    if (key == QLatin1String("security")) {
        return SettingsSection::security;
    }
    if (key == QLatin1String("sync")) {
        return SettingsSection::sync;
    }
    if (key == QLatin1String("about")) {
        return SettingsSection::about;
    }
    if (key == QLatin1String("devices")) {
        return SettingsSection::devices;
    }
    return SettingsSection::businessProfile;
}

} // namespace

QStringList settingsShotNames()
{
    return {QStringLiteral("settings"), QStringLiteral("settings-invoice"), QStringLiteral("settings-payments"),
        QStringLiteral("settings-security"), QStringLiteral("settings-sync"), QStringLiteral("settings-about"),
        QStringLiteral("settings-devices")};
}

int renderSettingsShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    const SettingsSection section = shotSection(name);
    BillingShotHooks hooks;
    // Captures the section by value, so the hook does not depend on this function's locals.
    hooks.prepare = [section](ProviderContainer& container) { container.read(settingsRequestProvider)->request(section); };
    return renderBillingShot(size, branding, output, AppRoute::settings, hooks);
}

} // namespace pos
