#pragma once

#include "core/db/connection.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>
#include <exception>
#include <memory>
#include <optional>

namespace pos {

namespace detail {

// A worker result carried back to the UI thread, value or exception.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    T take()
    {
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*value);
    }
};

template <>
struct Outcome<void> {
    std::exception_ptr error;
    void take()
    {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

} // namespace detail

template <class T>
class QueryWatch;

// The SQL layer: one connection on one background worker. Every statement is
// queued to the worker in order; the UI thread awaits results. The opening
// is lazy and happens once, on the first statement.
class SqlDatabase : public QObject {
    Q_OBJECT
public:
    explicit SqlDatabase(QObject* parent = nullptr);
    ~SqlDatabase() override;

    // Runs fn(Connection&) on the worker once the database is open.
    //
    // fn must be a named object, not a lambda written in the call: GCC 12
    // destroys a lambda temporary inside a co_await expression twice, so
    // `co_await db.run([=](Connection&) {...})` would corrupt its captures.
    // The deleted overloads below turn that mistake into a compile error.
    template <class F>
    requires std::is_lvalue_reference_v<F>
    auto run(F&& fn) -> QCoro::Task<std::invoke_result_t<F, Connection&>>
    {
        using R = std::invoke_result_t<F, Connection&>;
        std::decay_t<F> job = fn;
        co_await ensureOpen();
        auto future = submit<R>(std::move(job));
        auto outcome = co_await future;
        co_return outcome.take();
    }
    template <class F>
    requires(!std::is_lvalue_reference_v<F>) auto run(F&& fn) = delete;

    // Runs fn as one transaction: all of it commits, or none of it. Name the
    // function first, as for run().
    template <class F>
    requires std::is_lvalue_reference_v<F>
    auto transaction(F&& fn) -> QCoro::Task<std::invoke_result_t<F, Connection&>>
    {
        using R = std::invoke_result_t<F, Connection&>;
        auto whole = [fn = std::decay_t<F>(fn)](Connection& c) -> R { return c.transaction([&] { return fn(c); }); };
        co_return co_await run(whole);
    }
    template <class F>
    requires(!std::is_lvalue_reference_v<F>) auto transaction(F&& fn) = delete;

    // A query that runs now and again after every committed write to one of
    // the tables it reads. The caller owns the watch.
    template <class T>
    std::unique_ptr<QueryWatch<T>> watch(QSet<QString> tables, std::function<T(Connection&)> fn);

    // Waits for the opening (starting it when needed). Throws its failure.
    QCoro::Task<void> ensureOpen();

    // Closes every watch, then the connection; no statement may follow.
    void close();

    bool isOpen() const { return m_state == State::Open; }

signals:
    // Tables written by a write that has just committed.
    void tablesChanged(const QSet<QString>& tables);
    void openSettled();
    void closing();

protected:
    struct OpenTarget {
        QString path;
        // Run right after the file is opened, before anything else.
        QStringList setupStatements;
    };

    // Everything before the worker opens the file (runs once per run; its
    // failure is final).
    virtual QCoro::Task<OpenTarget> prepareOpen() = 0;
    // On the worker after setup: schema creation or upgrade. Its failure is
    // final for the run.
    virtual void initialize(Connection& connection) = 0;

    // Submits a job without waiting for the opening; for the opening itself.
    template <class R, class F>
    QFuture<detail::Outcome<R>> submit(F fn)
    {
        return QtConcurrent::run(&m_pool, [this, fn = std::move(fn)]() -> detail::Outcome<R> {
            try {
                if (!m_connection) {
                    throw DatabaseException(QStringLiteral("The database is not open"));
                }
                struct Batch {
                    Connection& c;
                    explicit Batch(Connection& conn) : c(conn) { c.beginBatch(); }
                    ~Batch() { c.endBatch(); }
                } batch(*m_connection);
                if constexpr (std::is_void_v<R>) {
                    fn(*m_connection);
                    return {};
                } else {
                    return {fn(*m_connection), {}};
                }
            } catch (...) {
                if constexpr (std::is_void_v<R>) {
                    return {std::current_exception()};
                } else {
                    return {std::nullopt, std::current_exception()};
                }
            }
        });
    }

private:
    enum class State { NotOpen, Opening, Open, Failed, Closed };
    enum class Attempt { Opened, Retry, Final };
    struct AttemptResult {
        Attempt attempt = Attempt::Opened;
        std::exception_ptr error;
    };

    AttemptResult openOnWorker(const OpenTarget& target);

    QThreadPool m_pool;
    std::unique_ptr<Connection> m_connection; // worker thread only
    State m_state = State::NotOpen;
    std::optional<OpenTarget> m_target;
    std::exception_ptr m_failure; // final failure, rethrown for every statement
    std::exception_ptr m_lastAttempt; // failure of the last worker opening
};

} // namespace pos

// Watches need the complete database type.
#include "core/db/query_watch.h"
