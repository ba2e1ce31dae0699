#pragma once

#include <optional>

namespace pos {

// Lock and PIN limits as the settings screen shows them. Nothing else reads
// them: the PIN lock-out and the idle lock keep their own fixed values.
struct SecuritySettings {
    int idleLockMinutes = 5;
    int maxPinAttempts = 5;
    int lockoutSeconds = 30;

    struct Changes {
        std::optional<int> idleLockMinutes{};
        std::optional<int> maxPinAttempts{};
        std::optional<int> lockoutSeconds{};
    };
    SecuritySettings copyWith(const Changes& c) const
    {
        return {c.idleLockMinutes.value_or(idleLockMinutes), c.maxPinAttempts.value_or(maxPinAttempts),
            c.lockoutSeconds.value_or(lockoutSeconds)};
    }

    bool operator==(const SecuritySettings&) const = default;
};

} // namespace pos
