#pragma once

#include "core/db/database_exception.h"
#include "core/db/sql_value.h"
#include "core/db/table.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pos {

using SqlParams = std::vector<SqlValue>;

// One row of a running query; valid only inside the row callback.
class ResultRow {
public:
    explicit ResultRow(sqlite3_stmt* stmt) : m_stmt(stmt) { }
    int columnCount() const;
    QString columnName(int i) const;
    int indexOf(QStringView name) const; // -1 when absent
    SqlValue value(int i) const;
    SqlValue value(QStringView name) const;
    bool isNull(int i) const;
    qint64 integer(int i) const { return value(i).toInteger(); }
    QString text(int i) const { return value(i).toText(); }
    // The text as the engine holds it, valid until the next row; a null view
    // for NULL.
    QByteArrayView utf8(int i) const;

    // The row record of a declared table, its columns named as in the table,
    // or with "<prefix>." before each name for a joined table.
    template <class Table>
    typename Table::Row as(const QString& prefix = {}) const
    {
        return mapRow<Table>([&](const QString& name) {
            const int i = indexOf(prefix.isEmpty() ? name : prefix + QLatin1Char('.') + name);
            if (i < 0) {
                throw DatabaseException(QStringLiteral("Result has no column %1").arg(name));
            }
            return value(i);
        });
    }

private:
    sqlite3_stmt* m_stmt;
};

// The single SQLite connection. Lives on the database worker thread and is
// only ever touched there; every method may throw DatabaseException with
// the engine's message.
class Connection {
public:
    // Opens (and creates) the file. Nothing is read from it yet.
    static std::unique_ptr<Connection> open(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL text without parameters (may hold several statements).
    void exec(const QString& sql);
    // Runs one statement with bound parameters to completion.
    void execute(const QString& sql, const SqlParams& params = {});
    void query(const QString& sql, const SqlParams& params, const std::function<void(const ResultRow&)>& onRow);
    // First column of the first row; none without rows.
    std::optional<SqlValue> scalar(const QString& sql, const SqlParams& params = {});

    template <class Table>
    std::vector<typename Table::Row> select(const QString& sql, const SqlParams& params = {})
    {
        std::vector<typename Table::Row> rows;
        query(sql, params, [&](const ResultRow& r) { rows.push_back(r.as<Table>()); });
        return rows;
    }

    qint64 lastInsertRowid() const;
    int changes() const;
    // Frees the page cache: after a pass over a large table it holds pages
    // no later statement is likely to want. They are read again on demand.
    void releaseCache();
    // What the page cache holds now, in bytes.
    qint64 cacheBytes() const;
    int userVersion();
    void setUserVersion(int version);

    // Writes the present columns; absent ones take their default. Returns the
    // new row id.
    template <class Table>
    qint64 insert(const Companion<Table>& values)
    {
        values.checkIntegrity(true);
        // One statement text per set of present columns, made once per thread.
        thread_local QHash<quint64, QString> texts;
        const quint64 mask = values.presentMask();
        auto it = texts.constFind(mask);
        if (it == texts.constEnd()) {
            QStringList names, marks;
            for (const auto& [name, value] : values.columnValues()) {
                names << QLatin1Char('"') + name + QLatin1Char('"');
                marks << QStringLiteral("?");
            }
            it = texts.insert(mask,
                names.isEmpty() ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(QLatin1String(Table::sqlName))
                                : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                      .arg(QLatin1String(Table::sqlName), names.join(QStringLiteral(", ")),
                                          marks.join(QStringLiteral(", "))));
        }
        // The update hook records the table; watchers hear of it on commit.
        execute(*it, values.presentValues());
        return lastInsertRowid();
    }

    // Sets the present columns on the rows the condition selects; returns
    // how many rows it changed.
    template <class Table>
    int update(const Companion<Table>& values, const QString& where = {}, const SqlParams& whereParams = {})
    {
        values.checkIntegrity(false);
        const auto cols = values.columnValues();
        if (cols.empty()) {
            return 0;
        }
        QStringList sets;
        SqlParams params;
        for (const auto& [name, value] : cols) {
            sets << QLatin1Char('"') + name + QStringLiteral("\" = ?");
            params.push_back(value);
        }
        params.insert(params.end(), whereParams.begin(), whereParams.end());
        QString sql = QStringLiteral("UPDATE \"%1\" SET %2").arg(QLatin1String(Table::sqlName), sets.join(QStringLiteral(", ")));
        if (!where.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + where;
        }
        execute(sql, params);
        return changes();
    }

    // Insert-or-update on the primary key with only the present columns: an
    // existing row keeps its absent columns. (The engine predates native
    // upsert, and INSERT OR REPLACE would blank the absent columns.)
    template <class Table>
    void upsert(const Companion<Table>& values)
    {
        const auto cols = values.columnValues();
        const QStringList key = Table::primaryKey();
        QStringList conds;
        SqlParams keyParams;
        for (const auto& k : key) {
            auto it = std::find_if(cols.begin(), cols.end(), [&](const auto& p) { return p.first == k; });
            if (it == cols.end()) {
                throw InvalidDataException(QStringLiteral("Upsert without key column %1 in %2").arg(k, values.toString()));
            }
            conds << QLatin1Char('"') + k + QStringLiteral("\" = ?");
            keyParams.push_back(it->second);
        }
        const QString where = conds.join(QStringLiteral(" AND "));
        transaction([&] {
            bool exists;
            if (cols.size() > std::size_t(key.size())) {
                exists = update(values, where, keyParams) > 0;
            } else {
                exists
                    = scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2").arg(QLatin1String(Table::sqlName), where), keyParams)
                          .has_value();
            }
            if (!exists) {
                insert(values);
            }
        });
    }

    template <class Table>
    void deleteAll()
    {
        // A DELETE without WHERE empties the table without calling the update
        // hook, so the write is noted by hand, before the statement publishes.
        noteWrite(QLatin1String(Table::sqlName));
        execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(Table::sqlName)));
    }

    // Runs f as one transaction, or as a savepoint inside the caller's. Any
    // exception rolls back this level whole and is rethrown.
    template <class F>
    auto transaction(F&& f) -> std::invoke_result_t<F>
    {
        const int level = m_depth;
        if (m_flat && level > 0) {
            return withoutOwnSavepoint(std::forward<F>(f));
        }
        begin(level);
        ++m_depth;
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                f();
                --m_depth;
                commit(level);
            } else {
                auto result = f();
                --m_depth;
                commit(level);
                return result;
            }
        } catch (...) {
            if (m_depth > level) {
                --m_depth;
            }
            rollback(level);
            throw;
        }
    }

    bool inTransaction() const { return m_depth > 0; }

    // Runs f inside the caller's transaction, where the transactions nested
    // in it take no savepoints of their own: a failure anywhere in f must
    // end the whole transaction, as one caught inside keeps what the failed
    // part wrote. Meant for large writes: a savepoint keeps a copy of every
    // page it changes in memory until it ends.
    template <class F>
    auto withoutSavepoints(F&& f) -> std::invoke_result_t<F>
    {
        if (m_depth == 0) {
            throw std::logic_error("withoutSavepoints needs a transaction around it");
        }
        const bool was = m_flat;
        m_flat = true;
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                f();
                m_flat = was;
            } else {
                auto result = f();
                m_flat = was;
                return result;
            }
        } catch (...) {
            m_flat = was;
            throw;
        }
    }

    // Runs f inside one read transaction, so every statement in it sees the
    // same committed state of the file; for the read-only connection.
    template <class F>
    auto readSnapshot(F&& f) -> std::invoke_result_t<F>
    {
        exec(QStringLiteral("BEGIN"));
        ++m_depth;
        struct End {
            Connection& c;
            ~End()
            {
                --c.m_depth;
                c.endRead();
            }
        } end{*this};
        return f();
    }

    // Records a write the update hook cannot see (after the statement ran);
    // watchers hear of it once it commits. Taken as a change of rows, not
    // only an addition.
    void markChanged(const QString& table);
    // Announced beside a table whose existing rows were updated or deleted,
    // so a watcher can tell rows added from rows changed.
    static QString rewrittenMark(const QString& table) { return table + QStringLiteral("#rewritten"); }
    // Between these, committed writes are announced once, at the end: one
    // worker job is one change for watchers however many statements it ran.
    void beginBatch() { ++m_batch; }
    void endBatch()
    {
        if (--m_batch == 0) {
            publish();
        }
    }

    // Called on this thread with the tables written by each committed write.
    void setCommitListener(std::function<void(const QSet<QString>&)> listener) { m_onCommit = std::move(listener); }

    sqlite3* handle() const { return m_db; }
    // How long a statement waits for a lock another connection holds
    // before it fails as busy.
    void setBusyTimeout(int ms);

private:
    explicit Connection(sqlite3* db);
    sqlite3_stmt* prepare(const QString& sql, bool& cached);
    void bind(sqlite3_stmt* stmt, const SqlParams& params);
    [[noreturn]] void fail(int rc, const QString& context) const;
    void begin(int level);
    void commit(int level);
    void rollback(int level);
    void endRead();

    // A nested transaction inside withoutSavepoints: one level deeper, and a
    // failure is left to the enclosing transaction.
    template <class F>
    auto withoutOwnSavepoint(F&& f) -> std::invoke_result_t<F>
    {
        ++m_depth;
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                f();
                --m_depth;
            } else {
                auto result = f();
                --m_depth;
                return result;
            }
        } catch (...) {
            --m_depth;
            throw;
        }
    }

    void publish();
    void noteWrite(const QString& table);

    sqlite3* m_db;
    QHash<QString, sqlite3_stmt*> m_cache;
    QString m_lastSql;
    sqlite3_stmt* m_lastStmt = nullptr;
    int m_depth = 0;
    bool m_flat = false; // nested transactions take no savepoints
    QSet<QString> m_pending;
    QByteArray m_lastHooked; // last table the update hook recorded
    int m_lastHookedOp = 0; // and the kind of write
    QString m_lastMarked;
    QSet<QString> m_pendingBeforeTransaction; // restored when it rolls back
    int m_batch = 0;
    std::function<void(const QSet<QString>&)> m_onCommit;
};

} // namespace pos
