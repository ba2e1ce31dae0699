/*
 * Maps the users table to a row type and a schema type, with the cashier's id as the key.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// The branch's cashiers with their PIN verifiers, as the backend last sent them.
struct AppUser {
    QString id;
    QString name;
    QString role;
    QString pinHash;
    QString pinSalt;
    bool isActive{false};
    QDateTime updatedAt;
    // Scheme and iterations are stored per cashier beside the hash and salt. A check has to use
    // this row's own values, since a hash derived with another iteration count does not match.
    QString pinScheme;
    qint64 pinIterations{0};
    qint64 pinVersion{0};
    QString permissionsJson;

    bool operator==(const AppUser&) const = default;
};

struct Users {
    using Row = AppUser;
    static constexpr const char* sqlName = "users";
    static constexpr const char* rowName = "AppUser";
    static constexpr const char* companionName = "UsersCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        // Column defaults and member initialisers differ: a row inserted without these columns is
        // active with 210000 iterations, while a fresh AppUser is inactive with 0, so fill in a
        // whole row before writing it.
        static const auto c = std::make_tuple(col(&Row::id, "id", "id"), col(&Row::name, "name", "name"),
            col(&Row::role, "role", "role"), col(&Row::pinHash, "pin_hash", "pinHash"), col(&Row::pinSalt, "pin_salt", "pinSalt"),
            col(&Row::isActive, "is_active", "isActive", "1"), col(&Row::updatedAt, "updated_at", "updatedAt"),
            col(&Row::pinScheme, "pin_scheme", "pinScheme", "'pbkdf2_sha256'"),
            col(&Row::pinIterations, "pin_iterations", "pinIterations", "210000"),
            col(&Row::pinVersion, "pin_version", "pinVersion", "1"),
            col(&Row::permissionsJson, "permissions_json", "permissionsJson", "'[]'"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using UsersCompanion = Companion<Users>;

} // namespace pos
