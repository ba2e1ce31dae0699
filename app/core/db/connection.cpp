/*
 * Runs SQL on one SQLite handle, reuses prepared statements by their text, and tells a listener
 * which tables were written. Every call with bound parameters ends in query(), which prepares,
 * binds, steps and then resets or frees the statement. While it steps, the update hook collects
 * table names in m_pending, and publish() hands them over once no batch is open. The callers of
 * publish() check m_depth first, so names gathered in a transaction wait for its outermost commit
 * and are put back to their earlier state by its rollback.
 */
#include "core/db/connection.h"

#include <sqlite3.h>

namespace pos {

int ResultRow::columnCount() const { return sqlite3_column_count(m_stmt); }

QString ResultRow::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }

// Exact, case-sensitive match; of several columns with the same name the first wins.
int ResultRow::indexOf(QStringView name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (name == QString::fromUtf8(sqlite3_column_name(m_stmt, i))) {
            return i;
        }
    }
    return -1;
}

bool ResultRow::isNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

QByteArrayView ResultRow::utf8(int i) const
{
    if (sqlite3_column_type(m_stmt, i) == SQLITE_NULL) {
        return {};
    }
    // The text is fetched before its length, because fetching may convert the value and the byte
    // count must describe the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    // An empty text may come as a null pointer; it is still present.
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView("", 0);
}

SqlValue ResultRow::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return SqlValue(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return SqlValue();
    // Text and blobs both end here and are read as UTF-8.
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return SqlValue(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

// Throws for an absent column, so a wrong name can't pass for a stored NULL.
SqlValue ResultRow::value(QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0) {
        throw DatabaseException(QStringLiteral("Result has no column %1").arg(name));
    }
    return value(i);
}

std::unique_ptr<Connection> Connection::open(const QString& path)
{
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the handle, so two threads must not use it at
    // once.
    const int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; closing a null one does nothing.
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseException(QStringLiteral("Cannot open database %1: %2").arg(path, msg), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<Connection>(new Connection(db));
}

Connection::Connection(sqlite3* db) : m_db(db)
{
    // The hook runs inside sqlite3_step and must not use the database itself, so it only notes
    // names.
    sqlite3_update_hook(
        m_db,
        [](void* self, int op, const char*, const char* table, sqlite3_int64) {
            // Called per row: skip the conversion when the table and the kind
            // of write are the last ones seen.
            auto* c = static_cast<Connection*>(self);
            // A loop of 500 inserts into one table converts its name once. This holds only while
            // the remembered table is in m_pending, so code that empties or restores that set must
            // also clear m_lastHooked.
            if (c->m_lastHookedOp != op || c->m_lastHooked != table) {
                c->m_lastHooked = table;
                c->m_lastHookedOp = op;
                const QString name = QString::fromUtf8(table);
                c->m_pending.insert(name);
                if (op != SQLITE_INSERT) {
                    c->m_pending.insert(rewrittenMark(name));
                }
            }
        },
        this);
}

Connection::~Connection()
{
    // SQLite refuses to close a handle that still has prepared statements, so these go first.
    for (auto* stmt : std::as_const(m_cache)) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(m_db);
}

void Connection::setBusyTimeout(int ms) { sqlite3_busy_timeout(m_db, ms); }

void Connection::fail(int rc, const QString& context) const
{
    // The message is that of the handle's latest error, so this must run before another call on
    // the handle.
    throw DatabaseException(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(m_db)), context), rc);
}

void Connection::exec(const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DatabaseException(QStringLiteral("%1 (%2)").arg(msg, sql), rc);
    }
    if (m_depth == 0) {
        publish();
    }
}

sqlite3_stmt* Connection::prepare(const QString& sql, bool& cached)
{
    // Repeated statements (a loop of inserts) share their text's data, so
    // the last one is found without hashing the text again. A statement
    // already running (a nested query of the same text) gets a private copy
    // instead of the cached one.
    if (m_lastStmt && sql.constData() == m_lastSql.constData() && sql.size() == m_lastSql.size()
        && !sqlite3_stmt_busy(m_lastStmt)) {
        cached = true;
        return m_lastStmt;
    }
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd() && !sqlite3_stmt_busy(*it)) {
        // The copy keeps the text's data alive, so its address can't pass to a different text and
        // fool the pointer comparison above.
        m_lastSql = sql;
        m_lastStmt = *it;
        cached = true;
        return *it;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc, sql);
    }
    // A new text goes into the map, which then owns the statement. If the map already has it, that
    // one is busy, and the caller must finalize this extra copy.
    cached = it == m_cache.constEnd();
    if (cached) {
        m_cache.insert(sql, stmt);
        m_lastSql = sql;
        m_lastStmt = stmt;
    }
    return stmt;
}

void Connection::bind(sqlite3_stmt* stmt, const SqlParams& params)
{
    // SQLite treats unbound parameters as NULL, so a list that is too short would otherwise run
    // and store nulls.
    if (int(params.size()) != sqlite3_bind_parameter_count(stmt)) {
        throw DatabaseException(QStringLiteral("Statement expects %1 parameters, got %2: %3")
                                    .arg(sqlite3_bind_parameter_count(stmt))
                                    .arg(params.size())
                                    .arg(QString::fromUtf8(sqlite3_sql(stmt))));
    }
    for (int i = 0; i < int(params.size()); ++i) {
        const SqlValue& v = params[i];
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else if (v.isInteger()) {
            rc = sqlite3_bind_int64(stmt, i + 1, v.toInteger());
        } else if (v.isReal()) {
            rc = sqlite3_bind_double(stmt, i + 1, v.toReal());
        } else {
            const QByteArray text = v.toText().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as the buffer is gone at the end of
            // this branch.
            rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            fail(rc, QString::fromUtf8(sqlite3_sql(stmt)));
        }
    }
}

namespace {

// Resets a statement on every way out so the cache never holds a busy one.
struct StatementGuard {
    sqlite3_stmt* stmt;
    bool cached;
    ~StatementGuard()
    {
        if (cached) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        } else {
            sqlite3_finalize(stmt);
        }
    }
};

} // namespace

void Connection::query(const QString& sql, const SqlParams& params, const std::function<void(const ResultRow&)>& onRow)
{
    bool cached = false;
    sqlite3_stmt* stmt = prepare(sql, cached);
    StatementGuard guard{stmt, cached};
    bind(stmt, params);
    const ResultRow row(stmt);
    const QSet<QString> before = m_depth == 0 ? m_pending : QSet<QString>();
    try {
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                if (onRow) {
                    onRow(row);
                }
            } else if (rc == SQLITE_DONE) {
                break;
            } else {
                fail(rc, sql);
            }
        }
    } catch (...) {
        // A failed statement outside a transaction changed nothing.
        if (m_depth == 0) {
            m_pending = before;
            // Without this, the next write to the same table would look already recorded and never
            // reach m_pending.
            m_lastHooked.clear();
            m_lastMarked.clear();
        }
        throw;
    }
    // Outside a transaction the write commits with its own statement, so it can be announced now;
    // a plain read announces nothing.
    if (m_depth == 0 && !sqlite3_stmt_readonly(stmt)) {
        publish();
    }
}

void Connection::execute(const QString& sql, const SqlParams& params) { query(sql, params, nullptr); }

// Steps through all rows though it keeps only the first. A NULL there gives a null SqlValue, not
// an empty optional.
std::optional<SqlValue> Connection::scalar(const QString& sql, const SqlParams& params)
{
    std::optional<SqlValue> result;
    query(sql, params, [&](const ResultRow& r) {
        if (!result) {
            result = r.value(0);
        }
    });
    return result;
}

qint64 Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(m_db); }

// Rows matched by an UPDATE count even if their values stay the same, so upsert() can take zero to
// mean that the row doesn't exist.
int Connection::changes() const { return sqlite3_changes(m_db); }

void Connection::releaseCache() { sqlite3_db_release_memory(m_db); }

qint64 Connection::cacheBytes() const
{
    int used = 0;
    int highest = 0;
    sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

int Connection::userVersion() { return int(scalar(QStringLiteral("PRAGMA user_version"))->toInteger()); }

void Connection::setUserVersion(int version) { exec(QStringLiteral("PRAGMA user_version = %1;").arg(version)); }

void Connection::noteWrite(const QString& table)
{
    if (m_lastMarked != table) {
        m_lastMarked = table;
        m_pending.insert(table);
        m_pending.insert(rewrittenMark(table));
    }
}

void Connection::markChanged(const QString& table)
{
    noteWrite(table);
    if (m_depth == 0) {
        publish();
    }
}

void Connection::begin(int level)
{
    // Inside a batch, m_pending may already name tables from committed writes. If A was committed
    // and a transaction writing B then fails, the rollback returns to {A}.
    if (level == 0) {
        m_pendingBeforeTransaction = m_pending;
    }
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere fails here and not halfway
    // through the work.
    exec(level == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT sp%1").arg(level));
}

void Connection::commit(int level)
{
    if (level == 0) {
        exec(QStringLiteral("COMMIT"));
        publish();
    } else {
        exec(QStringLiteral("RELEASE sp%1").arg(level));
    }
}

void Connection::rollback(int level)
{
    // A failed COMMIT may already have ended the transaction; nothing to undo then.
    if (level == 0) {
        if (!sqlite3_get_autocommit(m_db)) {
            // Called directly and its result ignored, so that a failure here can't replace the
            // exception being rethrown.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        m_pending = m_pendingBeforeTransaction;
        m_lastHooked.clear();
        m_lastMarked.clear();
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so it is released too;
        // level 2 gives "ROLLBACK TO sp2; RELEASE sp2;".
        const QByteArray sp = QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1;").arg(level).toUtf8();
        sqlite3_exec(m_db, sp.constData(), nullptr, nullptr, nullptr);
    }
}

void Connection::endRead()
{
    // A read changed nothing, so ending it either way is the same.
    if (!sqlite3_get_autocommit(m_db)) {
        // Runs from a destructor, so it must not throw as exec() could.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Connection::publish()
{
    if (m_batch > 0 || m_pending.isEmpty()) {
        return;
    }
    // Emptied before the listener runs, so writes the listener makes gather in a fresh set.
    const QSet<QString> tables = std::exchange(m_pending, {});
    m_lastHooked.clear();
    m_lastMarked.clear();
    if (m_onCommit) {
        m_onCommit(tables);
    }
}

} // namespace pos
