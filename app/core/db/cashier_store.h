#pragma once

#include "models/transfer/cashier_sync.h"
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

namespace pos {

// The branch's cashiers and their failed PIN entries.
// Part of AppDb; every operation runs on the database worker.
class CashierStore {
public:
    using UsersWatch = QueryWatch<std::vector<AppUser>>;

    // Makes the stored cashiers agree with the backend's list, in one
    // transaction: cashiers missing from it go with their failed entries,
    // and a changed PIN version clears that cashier's failed entries.
    QCoro::Task<void> replaceCashiers(QList<ServerCashier> cashiers);
    // The active cashier with this id, or none.
    QCoro::Task<std::optional<AppUser>> findActiveUser(QString id);
    QCoro::Task<std::optional<PinAttempt>> pinAttemptsFor(QString userId);
    // Writes all three columns; no lockedUntil clears a stored lock-out.
    QCoro::Task<void> savePinAttempts(QString userId, qint64 failed, std::optional<QDateTime> lockedUntil = std::nullopt);
    QCoro::Task<void> clearPinAttempts(QString userId);
    // Active cashiers by name in byte order; again after every committed
    // write to users.
    std::unique_ptr<UsersWatch> watchActiveUsers();

    // Worker-side forms, for callers composing one transaction.
    static void replaceCashiersIn(Connection& c, const QList<ServerCashier>& cashiers);
    static std::optional<AppUser> findActiveUserIn(Connection& c, const QString& id);
    static std::optional<PinAttempt> pinAttemptsForIn(Connection& c, const QString& userId);
    static void savePinAttemptsIn(
        Connection& c, const QString& userId, qint64 failed, const std::optional<QDateTime>& lockedUntil);
    static void clearPinAttemptsIn(Connection& c, const QString& userId);
    static std::vector<AppUser> activeUsersIn(Connection& c);

    // "store_manager" -> "Store Manager"; several roles joined with ", ".
    static QString roleLabel(const QStringList& roles);
    // The permissions as a JSON array text, double quotes removed.
    static QString encodePermissions(const QStringList& permissions);

protected:
    CashierStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
