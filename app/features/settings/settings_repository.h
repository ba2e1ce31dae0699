#pragma once

#include "models/settings/app_settings.h"

#include <QCoroTask>

namespace pos {

// Where the settings are loaded from and stored.
class SettingsRepository {
public:
    virtual ~SettingsRepository() = default;
    virtual QCoro::Task<AppSettings> load() = 0;
    // A failure means nothing was stored.
    virtual QCoro::Task<void> save(AppSettings settings) = 0;
};

} // namespace pos
