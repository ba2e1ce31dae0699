#pragma once

#include <QString>
#include <optional>

namespace pos {

// What the sync loop tells the screens. offline means the last cycle failed
// for any reason; lastError is then one sentence for the user.
struct SyncStatus {
    bool syncing = false;
    bool offline = false;
    bool graceExpired = false;
    std::optional<QString> lastError;

    // clearError drops lastError whatever else is given.
    SyncStatus copyWith(std::optional<bool> syncingTo = std::nullopt, std::optional<bool> offlineTo = std::nullopt,
        std::optional<bool> graceExpiredTo = std::nullopt, std::optional<QString> lastErrorTo = std::nullopt,
        bool clearError = false) const
    {
        SyncStatus next = *this;
        if (syncingTo) {
            next.syncing = *syncingTo;
        }
        if (offlineTo) {
            next.offline = *offlineTo;
        }
        if (graceExpiredTo) {
            next.graceExpired = *graceExpiredTo;
        }
        if (clearError) {
            next.lastError.reset();
        } else if (lastErrorTo) {
            next.lastError = lastErrorTo;
        }
        return next;
    }

    bool operator==(const SyncStatus&) const = default;
};

} // namespace pos
