#pragma once

#include "features/settings/settings_repository.h"

namespace pos {

// Settings held in memory only, starting from the built-in values.
class MockSettingsRepository final : public SettingsRepository {
public:
    explicit MockSettingsRepository(AppSettings settings = defaults()) : m_settings(std::move(settings)) { }

    QCoro::Task<AppSettings> load() override;
    QCoro::Task<void> save(AppSettings settings) override;

    // The sample shop every start of the program begins with.
    static AppSettings defaults();

private:
    AppSettings m_settings;
};

} // namespace pos
