/*
 * Keeps the users and pin_attempts tables in line with a list of cashiers and reads them back. The
 * functions ending in "In" do the SQL on the Connection they are given, so several can share one
 * transaction; the coroutine of the same name wraps its arguments in a job and awaits it through
 * m_db.run. A sync enters at replaceCashiersIn, which deletes, clears and writes in that order.
 * The hand-written DELETEs report their table with markChanged, and do so only when rows went.
 */
#include "core/db/cashier_store.h"

#include <QSet>

namespace pos {

namespace {

// These names go to markChanged and to the watch, so they must stay equal to the table names
// spelled out in the SQL below.
const QString kUsers = QStringLiteral("users");
const QString kPinAttempts = QStringLiteral("pin_attempts");

// Deletes the rows whose key is not among the ids. Row by row: the id list
// may be longer than the engine's parameter limit.
void deleteAllBut(Connection& c, const QString& table, const QString& key, const QSet<QString>& keep)
{
    // The ids are collected first, so no row is deleted while the SELECT is still stepping through
    // the same table. An empty keep set puts every id here and so empties the table.
    QStringList gone;
    c.query(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(key, table), {}, [&](const ResultRow& r) {
        const QString id = r.text(0);
        if (!keep.contains(id)) {
            gone << id;
        }
    });
    for (const QString& id : gone) {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the id is bound.
        c.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(table, key), {id});
    }
    if (!gone.isEmpty()) {
        c.markChanged(table);
    }
}

} // namespace

// Only the first letter of each piece is changed and empty pieces are dropped: "_head_CHEF"
// becomes "Head CHEF". An empty list gives an empty string.
QString CashierStore::roleLabel(const QStringList& roles)
{
    QStringList labels;
    for (const QString& code : roles) {
        QStringList words;
        for (const QString& piece : code.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
            words << piece.left(1).toUpper() + piece.mid(1);
        }
        labels << words.join(QLatin1Char(' '));
    }
    return labels.join(QStringLiteral(", "));
}

QString CashierStore::encodePermissions(const QStringList& permissions)
{
    // Backslashes and control characters are escaped so the text always
    // reads back as a JSON array; a permission list that failed to decode
    // would leave the cashier with no permissions at all.
    QStringList items;
    for (const QString& permission : permissions) {
        QString item;
        for (const QChar ch : permission) {
            // A bare quote would end the JSON string early. It is dropped, not escaped, so a
            // permission holding one reads back without it.
            if (ch == QLatin1Char('"')) {
                continue;
            }
            if (ch == QLatin1Char('\\')) {
                item += QStringLiteral("\\\\");
            } else if (ch.unicode() < 0x20) {
                item += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                item += ch;
            }
        }
        items << QLatin1Char('"') + item + QLatin1Char('"');
    }
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

void CashierStore::replaceCashiersIn(Connection& c, const QList<ServerCashier>& cashiers)
{
    c.transaction([&] {
        QSet<QString> ids;
        for (const auto& cashier : cashiers) {
            ids.insert(cashier.id);
        }
        // An empty cashier list leaves both tables empty, since no id is kept.
        deleteAllBut(c, kUsers, QStringLiteral("id"), ids);
        // Also records of ids that never had a cashier row.
        deleteAllBut(c, kPinAttempts, QStringLiteral("user_id"), ids);
        for (const auto& cashier : cashiers) {
            // Must be read before the upsert below overwrites it; afterwards both versions would
            // be equal and a new PIN would inherit the old lock-out. With an equal version the
            // failed entries stay, so an ordinary sync does not unlock anyone.
            const auto stored = c.scalar(QStringLiteral("SELECT \"pin_version\" FROM \"users\" WHERE \"id\" = ?"), {cashier.id});
            if (stored && stored->toInteger() != cashier.pinVersion) {
                // A new PIN starts with a clean slate.
                clearPinAttemptsIn(c, cashier.id);
            }
            AppUser row;
            row.id = cashier.id;
            row.name = cashier.name;
            row.role = roleLabel(cashier.roles);
            row.pinHash = cashier.pin.hash;
            row.pinSalt = cashier.pin.salt;
            // Being in the list is what makes a cashier active; those missing from it were deleted
            // above, not marked inactive.
            row.isActive = true;
            row.updatedAt = cashier.updatedAt;
            row.pinScheme = cashier.pin.scheme;
            row.pinIterations = cashier.pin.iterations;
            row.pinVersion = cashier.pinVersion;
            row.permissionsJson = encodePermissions(cashier.permissions);
            c.upsert(UsersCompanion::fromRow(row));
        }
    });
}

std::optional<AppUser> CashierStore::findActiveUserIn(Connection& c, const QString& id)
{
    // The filter sits in the query, so an inactive cashier and an unknown id give the caller the
    // same empty result.
    auto rows = c.select<Users>(QStringLiteral("SELECT * FROM \"users\" WHERE \"id\" = ? AND \"is_active\" = 1"), {id});
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

std::optional<PinAttempt> CashierStore::pinAttemptsForIn(Connection& c, const QString& userId)
{
    auto rows = c.select<PinAttempts>(QStringLiteral("SELECT * FROM \"pin_attempts\" WHERE \"user_id\" = ?"), {userId});
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

void CashierStore::savePinAttemptsIn(
    Connection& c, const QString& userId, qint64 failed, const std::optional<QDateTime>& lockedUntil)
{
    // The count given is stored as the new total, not added to the old one, so the caller does the
    // counting.
    c.upsert(PinAttemptsCompanion::fromRow(PinAttempt{userId, failed, lockedUntil}));
}

void CashierStore::clearPinAttemptsIn(Connection& c, const QString& userId)
{
    c.execute(QStringLiteral("DELETE FROM \"pin_attempts\" WHERE \"user_id\" = ?"), {userId});
    // Clearing a cashier who has no failed entries deletes nothing and so reports no change.
    if (c.changes() > 0) {
        c.markChanged(kPinAttempts);
    }
}

std::vector<AppUser> CashierStore::activeUsersIn(Connection& c)
{
    // Plain byte order: names with a capital come first.
    return c.select<Users>(QStringLiteral("SELECT * FROM \"users\" WHERE \"is_active\" = 1 ORDER BY \"name\" COLLATE BINARY"));
}

QCoro::Task<void> CashierStore::replaceCashiers(QList<ServerCashier> cashiers)
{
    // The job owns a copy of the list, so the worker does not reach into this coroutine's
    // variables.
    const auto job = [cashiers](Connection& c) { replaceCashiersIn(c, cashiers); };
    co_await m_db.run(job);
}

QCoro::Task<std::optional<AppUser>> CashierStore::findActiveUser(QString id)
{
    const auto job = [id](Connection& c) { return findActiveUserIn(c, id); };
    co_return co_await m_db.run(job);
}

QCoro::Task<std::optional<PinAttempt>> CashierStore::pinAttemptsFor(QString userId)
{
    const auto job = [userId](Connection& c) { return pinAttemptsForIn(c, userId); };
    co_return co_await m_db.run(job);
}

QCoro::Task<void> CashierStore::savePinAttempts(QString userId, qint64 failed, std::optional<QDateTime> lockedUntil)
{
    const auto job = [userId, failed, lockedUntil](Connection& c) { savePinAttemptsIn(c, userId, failed, lockedUntil); };
    co_await m_db.run(job);
}

QCoro::Task<void> CashierStore::clearPinAttempts(QString userId)
{
    const auto job = [userId](Connection& c) { clearPinAttemptsIn(c, userId); };
    co_await m_db.run(job);
}

std::unique_ptr<CashierStore::UsersWatch> CashierStore::watchActiveUsers()
{
    // Only users is named as a watched table, and the query is the same function that callers can
    // run inside their own job.
    return m_db.watch<std::vector<AppUser>>({kUsers}, &CashierStore::activeUsersIn);
}

} // namespace pos
