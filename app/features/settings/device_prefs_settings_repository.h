#pragma once

#include "features/settings/mock_settings_repository.h"

#include <memory>

namespace pos {

class AppDb;

// The in-memory settings with the device picks laid over them from the
// device preference "device_settings". Only the picks reach the disk.
class DevicePrefsSettingsRepository final : public SettingsRepository {
public:
    DevicePrefsSettingsRepository(std::shared_ptr<AppDb> db, std::unique_ptr<MockSettingsRepository> inner);

    // Unreadable stored picks give the built-in ones without a word; the
    // stored text stays until the next save.
    QCoro::Task<AppSettings> load() override;
    // A failed write fails the save and leaves the held settings as they were.
    QCoro::Task<void> save(AppSettings settings) override;

    static constexpr const char* prefName = "device_settings";

private:
    std::shared_ptr<AppDb> m_db;
    std::unique_ptr<MockSettingsRepository> m_inner;
};

} // namespace pos
