#pragma once

#include <optional>

namespace pos {

// Sync switches as the settings screen shows them. The sync cycle keeps its
// own schedule and does not read them.
struct SyncSettings {
    bool websiteSync = true;
    bool offlineMode = true;
    bool autoSync = true;
    int intervalMinutes = 5;

    struct Changes {
        std::optional<bool> websiteSync{};
        std::optional<bool> offlineMode{};
        std::optional<bool> autoSync{};
        std::optional<int> intervalMinutes{};
    };
    SyncSettings copyWith(const Changes& c) const
    {
        return {c.websiteSync.value_or(websiteSync), c.offlineMode.value_or(offlineMode), c.autoSync.value_or(autoSync),
            c.intervalMinutes.value_or(intervalMinutes)};
    }

    bool operator==(const SyncSettings&) const = default;
};

} // namespace pos
