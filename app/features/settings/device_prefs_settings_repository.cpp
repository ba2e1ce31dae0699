/*
 * Lays the stored device picks over settings held in memory. Loading takes the inner settings
 * first and replaces their devices part; saving writes the picks to the database before the inner
 * store is touched.
 */
#include "features/settings/device_prefs_settings_repository.h"

#include "core/db/app_db.h"
#include "utils/json.h"

namespace pos {

DevicePrefsSettingsRepository::DevicePrefsSettingsRepository(
    std::shared_ptr<AppDb> db, std::unique_ptr<MockSettingsRepository> inner) :
    m_db(std::move(db)), m_inner(std::move(inner))
{
}

QCoro::Task<AppSettings> DevicePrefsSettingsRepository::load()
{
    AppSettings base = co_await m_inner->load();
    // Covers the database read as well as the parsing, while a failure of the inner load above
    // passes to the caller.
    try {
        QCoro::Task<std::optional<QString>> reading = m_db->getPref(QString::fromLatin1(prefName));
        const std::optional<QString> text = co_await std::move(reading);
        if (text) {
            const std::string raw = toStd(*text);
            const Json json = parseJson(raw, "device settings");
            // Assigned only once parsing has succeeded, so a throw leaves the built-in picks
            // whole.
            base.devices = DeviceSettings::fromJson(json);
        }
    } catch (const std::exception&) {
        // The built-in picks stand; the stored text is left for the next save.
    }
    co_return base;
}

QCoro::Task<void> DevicePrefsSettingsRepository::save(AppSettings settings)
{
    const QString text = toQt(settings.devices.toJson().dump());
    // If this write throws, the inner save below is not reached.
    QCoro::Task<void> writing = m_db->setPref(QString::fromLatin1(prefName), text);
    co_await std::move(writing);
    QCoro::Task<void> keeping = m_inner->save(std::move(settings));
    co_await std::move(keeping);
}

} // namespace pos
