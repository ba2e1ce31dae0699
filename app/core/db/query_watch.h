#pragma once

#include "core/db/sql_database.h"

#include <QObject>
#include <QPointer>
#include <QSet>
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

signals:
    void updated();
    void failed(const QString& error);

protected:
    bool m_hasValue = false;
    QString m_error;
    int m_runs = 0;
};

template <class T>
class QueryWatch final : public QueryWatchBase {
public:
    QueryWatch(SqlDatabase& db, QSet<QString> tables, std::function<T(Connection&)> fn) :
        m_db(&db), m_tables(std::move(tables)), m_fn(std::move(fn))
    {
        connect(&db, &SqlDatabase::tablesChanged, this, [this](const QSet<QString>& changed) {
            if (changed.intersects(m_tables)) {
                refresh();
            }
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

private:
    void refresh()
    {
        // One run at a time; writes during a run fold into one more run.
        if (m_running) {
            m_dirty = true;
            return;
        }
        if (!m_db) {
            return;
        }
        m_running = true;
        m_dirty = false;
        runOnce(this, m_db, m_fn);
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
        self->finish(std::move(value), error);
    }

    void finish(std::optional<T> value, const QString& error)
    {
        m_running = false;
        ++m_runs;
        if (value) {
            m_value = std::move(value);
            m_hasValue = true;
            m_error.clear();
            emit updated();
        } else {
            m_error = error;
            emit failed(error);
        }
        if (m_dirty) {
            refresh();
        }
    }

    QPointer<SqlDatabase> m_db;
    QSet<QString> m_tables;
    std::function<T(Connection&)> m_fn;
    std::optional<T> m_value;
    bool m_running = false;
    bool m_dirty = false;
};

template <class T>
std::unique_ptr<QueryWatch<T>> SqlDatabase::watch(QSet<QString> tables, std::function<T(Connection&)> fn)
{
    return std::make_unique<QueryWatch<T>>(*this, std::move(tables), std::move(fn));
}

} // namespace pos
