#pragma once

#include "core/db/connection.h"
#include "utils/work_pool.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>
#include <QSet>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

namespace detail {

// A worker result carried back to the screen's thread, value or exception.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool noReader = false; // the read connection could not be opened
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
    bool noReader = false;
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
// queued to the worker in order; the screen's thread awaits results. The opening
// is lazy and happens once, on the first statement. Watches read on a second,
// read-only connection of their own, so a cashier's statement never waits
// behind a watch's re-run.
class SqlDatabase : public QObject {
    Q_OBJECT
public:
    struct OpenTarget {
        QString path;
        // Run right after the file is opened, before anything else (on both
        // connections).
        QStringList setupStatements;
    };

    // How the owner opens its file. Given at construction and kept by this
    // base, so an opening never calls into a derived object that may already
    // be destroyed.
    struct OpenHooks {
        // Everything before the worker opens the file, on this thread (runs
        // once per run; its failure is final). It may outlive its owner: it
        // takes what it needs by value, never the owner's `this`.
        std::function<QCoro::Task<OpenTarget>()> prepare;
        // On the worker after setup: schema creation or upgrade. Its failure
        // is final for the run. Takes no `this` either.
        std::function<void(Connection&)> initialize;
    };

    explicit SqlDatabase(OpenHooks hooks, QObject* parent = nullptr);
    // Waits for the worker; no hook runs once this has begun.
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
        auto outcome = co_await std::move(future);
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

    // The same as a pass on the bulk pool, below the screen and the rest of
    // the PC, while the worker waits for it: for the sync's store, which
    // takes seconds of processor. Statements sent meanwhile wait for it as
    // for any transaction, and run at normal priority after it.
    template <class F>
    requires std::is_lvalue_reference_v<F>
    auto bulkTransaction(F&& fn) -> QCoro::Task<std::invoke_result_t<F, Connection&>>
    {
        using R = std::invoke_result_t<F, Connection&>;
        auto pass = [fn = std::decay_t<F>(fn)](Connection& c) -> R {
            auto whole = [&]() -> R { return c.transaction([&] { return fn(c); }); };
            // The pages of so large a write fill the cache and would stay
            // for the rest of the run; the cashier's saves need few of them.
            const auto release = qScopeGuard([&c] { c.releaseCache(); });
            return WorkPool::bulk().call(whole);
        };
        co_return co_await run(pass);
    }
    template <class F>
    requires(!std::is_lvalue_reference_v<F>) auto bulkTransaction(F&& fn) = delete;

    // Runs a read of a watch: on the read connection, which sees committed
    // writes only, or, where the file allows no second connection, on the
    // worker after every statement already queued there. fn must not write.
    template <class F>
    requires std::is_lvalue_reference_v<F>
    auto runInBackground(F&& fn) -> QCoro::Task<std::invoke_result_t<F, Connection&>>
    {
        using R = std::invoke_result_t<F, Connection&>;
        std::decay_t<F> job = fn;
        const std::shared_ptr<bool> alive = m_alive;
        co_await ensureOpen();
        if (m_hasReader) {
            auto reading = submitRead<R>(job);
            auto read = co_await std::move(reading);
            if (!read.noReader) {
                co_return read.take();
            }
            if (!*alive) {
                throw closedError();
            }
            m_hasReader = false;
        }
        auto future = submit<R>(std::move(job), kBackground);
        auto outcome = co_await std::move(future);
        co_return outcome.take();
    }
    template <class F>
    requires(!std::is_lvalue_reference_v<F>) auto runInBackground(F&& fn) = delete;

    // A query that runs now and again after every committed write to one of
    // the tables it reads. The caller owns the watch.
    template <class T>
    std::unique_ptr<QueryWatch<T>> watch(QSet<QString> tables, std::function<T(Connection&)> fn);

    // Waits for the opening (starting it when needed). Throws its failure,
    // or DatabaseException when the database is closed or destroyed before
    // the opening settles.
    QCoro::Task<void> ensureOpen();

    // Closes every watch, then the connections; no statement may follow.
    void close();

    bool isOpen() const { return m_state == State::Open; }
    // Whether watches read on their own connection; for tests.
    bool hasReadConnection() const { return m_hasReader; }
    // How many times the prepare hook ran; for tests.
    int openingRuns() const { return m_openingRuns; }

signals:
    // Tables written by a write that has just committed.
    void tablesChanged(const QSet<QString>& tables);
    void openSettled();
    void closing();

protected:
    // Queue priorities on the worker: background reads yield to statements.
    static constexpr int kInteractive = 0;
    static constexpr int kBackground = -1;

    // Submits a job without waiting for the opening; for the opening itself.
    template <class R, class F>
    QCoro::Task<detail::Outcome<R>> submit(F fn, int priority = kInteractive)
    {
        auto job = [this, fn = std::move(fn)]() -> detail::Outcome<R> {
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
        };
        return m_pool.run(std::move(job), priority);
    }

private:
    // A job on the read connection, inside one read transaction so a watch
    // of several statements sees one state of the file. The connection opens
    // with the first job, so it costs the opening nothing.
    template <class R, class F>
    QCoro::Task<detail::Outcome<R>> submitRead(F fn)
    {
        return m_readPool.run([this, fn = std::move(fn)]() -> detail::Outcome<R> {
            if (!m_reader && !openReader()) {
                detail::Outcome<R> none;
                none.noReader = true;
                return none;
            }
            try {
                return m_reader->readSnapshot([&]() -> detail::Outcome<R> {
                    if constexpr (std::is_void_v<R>) {
                        fn(*m_reader);
                        return {};
                    } else {
                        return {fn(*m_reader), {}};
                    }
                });
            } catch (...) {
                if constexpr (std::is_void_v<R>) {
                    return {std::current_exception()};
                } else {
                    return {std::nullopt, std::current_exception()};
                }
            }
        });
    }

    enum class State { NotOpen, Opening, Open, Failed, Closed };
    enum class Attempt { Opened, Retry, Final };
    struct AttemptResult {
        Attempt attempt = Attempt::Opened;
        std::exception_ptr error;
        bool reader = false;
    };

    AttemptResult openOnWorker(const OpenTarget& target);
    bool openReader();
    void settleOpening();
    static DatabaseException closedError();

    OpenHooks m_hooks;
    // One thread each that never expires: a connection always runs on its
    // own, and the worker's queue keeps statements in the order they were
    // sent. Both at normal priority: a sale's save is waited for.
    WorkPool m_pool{QStringLiteral("database"), ThreadPriority::Normal, 1};
    WorkPool m_readPool{QStringLiteral("database reader"), ThreadPriority::Normal, 1};
    std::unique_ptr<Connection> m_connection; // worker thread only
    std::unique_ptr<Connection> m_reader; // read thread only
    bool m_readerFailed = false; // read thread only
    bool m_hasReader = false; // the file allows a reader, and it has not failed to open
    State m_state = State::NotOpen;
    std::optional<OpenTarget> m_target;
    std::exception_ptr m_failure; // final failure, rethrown for every statement
    std::exception_ptr m_lastAttempt; // failure of the last worker opening
    int m_openingRuns = 0;
    // False once destruction begins. The coroutines of an opening hold it
    // and look at it after every resume, before they touch this object.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Settled (finished) when the opening in flight ends, or on close.
    std::shared_ptr<QPromise<void>> m_settle;
};

} // namespace pos

// Watches need the complete database type.
#include "core/db/query_watch.h"
