/*
 * Describes the pin_attempts table as a row type and a schema type whose column list ties each
 * member to its SQL name.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// A cashier's failed PIN entries and lock-out; no row means none.
struct PinAttempt {
    QString userId;
    qint64 failed{0};
    // None is a state of its own, not an old date; two rows match here only when both hold none or
    // both hold equal times.
    std::optional<QDateTime> lockedUntil;

    bool operator==(const PinAttempt&) const = default;
};

struct PinAttempts {
    using Row = PinAttempt;
    static constexpr const char* sqlName = "pin_attempts";
    static constexpr const char* rowName = "PinAttempt";
    static constexpr const char* companionName = "PinAttemptsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::userId, "user_id", "userId"), col(&Row::failed, "failed", "failed", "0"),
            col(&Row::lockedUntil, "locked_until", "lockedUntil"));
        return c;
    }
    // The user alone is the key, so one cashier cannot hold two counts.
    static QStringList primaryKey() { return {QStringLiteral("user_id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using PinAttemptsCompanion = Companion<PinAttempts>;

} // namespace pos
