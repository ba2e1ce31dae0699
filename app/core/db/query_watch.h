#pragma once

#include "core/db/sql_database.h"
#include "utils/work_pool.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

namespace pos {

// Base of typed watches so signals can be declared once.
class QueryWatchBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool hasValue() const { return m_hasValue; }
    const QString& error() const { return m_error; }
    // How many times the query has completed; for tests.
    int runs() const { return m_runs; }
    // Of those, how many read the whole result again rather than patching
    // the last one in place.
    int wholeRuns() const { return m_wholeRuns; }

signals:
    void updated();
    void failed(const QString& error);

protected:
    bool m_hasValue = false;
    QString m_error;
    int m_runs = 0;
    int m_wholeRuns = 0;
};

template <class T>
class QueryWatch final : public QueryWatchBase {
public:
    QueryWatch(SqlDatabase& db, QSet<QString> tables, std::function<T(Connection&)> fn) :
        m_db(&db), m_tables(std::move(tables)), m_fn(std::move(fn))
    {
        connect(&db, &SqlDatabase::tablesChanged, this, [this](const QSet<QString>& changed) {
            this->changed(changed);
        });
        connect(&db, &SqlDatabase::closing, this, [this] {
            disconnect(m_db, nullptr, this, nullptr);
            m_db = nullptr;
        });
        // The first run starts from the event loop, so whoever made the watch
        // has connected to it before any value can arrive.
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    }

    const std::optional<T>& value() const { return m_value; }

    // Takes the last value and the names announced since it was read
    // (tables and their rewritten marks), and gives the new value, or none
    // when nothing changed. Runs on the reading thread, like the query.
    using Patch = std::function<std::optional<T>(Connection&, const T& last, const QSet<QString>& changed)>;

    // A write that touches only `tables` (a subset of the watched ones)
    // updates the last value through `patch` instead of running the whole
    // query again: for a large result of which such writes change little.
    void patchOn(QSet<QString> tables, Patch patch)
    {
        m_patchTables = std::move(tables);
        m_patch = std::move(patch);
    }

private:
    enum class Pending { None, Patch, Full };

    void changed(const QSet<QString>& tables)
    {
        if (!tables.intersects(m_tables)) {
            return;
        }
        const bool patchOnly = m_patch && std::all_of(tables.begin(), tables.end(), [this](const QString& t) {
            return !m_tables.contains(t) || m_patchTables.contains(t);
        });
        if (patchOnly) {
            m_changedSince.unite(tables);
        }
        refresh(patchOnly ? Pending::Patch : Pending::Full);
    }

    void refresh(Pending want = Pending::Full)
    {
        // One run at a time; writes during a run fold into one more run.
        m_pending = std::max(m_pending, want);
        if (m_running || !m_db) {
            return;
        }
        const Pending run = m_value && !m_patchFailed ? m_pending : Pending::Full;
        m_pending = Pending::None;
        m_patchFailed = false;
        m_running = true;
        // A whole read takes in whatever was announced before it.
        QSet<QString> changed = std::exchange(m_changedSince, {});
        if (run == Pending::Patch) {
            runPatch(this, m_db, m_patch, *m_value, std::move(changed));
        } else {
            runOnce(this, m_db, m_fn);
        }
    }

    static QCoro::Task<void> runOnce(QPointer<QueryWatch> self, QPointer<SqlDatabase> db, std::function<T(Connection&)> fn)
    {
        std::optional<T> value;
        QString error = QStringLiteral("The database is closed");
        try {
            if (db) {
                // A background read: it never holds up a cashier's statement.
                value = co_await db->runInBackground(fn);
            }
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!self) {
            co_return;
        }
        ++self->m_wholeRuns;
        self->finish(std::move(value), false, error);
    }

    static QCoro::Task<void> runPatch(
        QPointer<QueryWatch> self, QPointer<SqlDatabase> db, Patch patch, T last, QSet<QString> changed)
    {
        std::optional<std::optional<T>> patched;
        QString error = QStringLiteral("The database is closed");
        try {
            if (db) {
                // The job holds the last value; it goes before finish() so
                // this thread never frees a large one.
                std::function<std::optional<T>(Connection&)> job
                    = [patch = std::move(patch), last = std::move(last), changed = std::move(changed)](
                          Connection& c) { return patch(c, last, changed); };
                patched = co_await db->runInBackground(job);
            }
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!self) {
            co_return;
        }
        if (patched && !*patched) {
            self->finish(std::nullopt, true, {});
        } else {
            // What this patch was told is gone with it: read whole next time.
            self->m_patchFailed = !patched;
            self->finish(patched ? std::move(*patched) : std::nullopt, false, error);
        }
    }

    void finish(std::optional<T> value, bool unchanged, const QString& error)
    {
        m_running = false;
        ++m_runs;
        if (value) {
            std::optional<T> old = std::exchange(m_value, std::move(value));
            m_hasValue = true;
            m_error.clear();
            emit updated();
            // Whoever followed the watch has taken the new value by now; a
            // large old one is freed off this (the screen's) thread.
            if (old) {
                WorkPool::bulk().letGo(std::move(old));
            }
        } else if (!unchanged) {
            m_error = error;
            emit failed(error);
        }
        if (m_pending != Pending::None) {
            refresh(Pending::None);
        }
    }

    QPointer<SqlDatabase> m_db;
    QSet<QString> m_tables;
    std::function<T(Connection&)> m_fn;
    QSet<QString> m_patchTables;
    Patch m_patch;
    QSet<QString> m_changedSince; // announced for the next patch
    bool m_patchFailed = false;
    std::optional<T> m_value;
    bool m_running = false;
    Pending m_pending = Pending::None;
};

template <class T>
std::unique_ptr<QueryWatch<T>> SqlDatabase::watch(QSet<QString> tables, std::function<T(Connection&)> fn)
{
    return std::make_unique<QueryWatch<T>>(*this, std::move(tables), std::move(fn));
}

} // namespace pos
