#include "core/db/sql_database.h"

#include <QDir>
#include <QFileInfo>

namespace pos {

DatabaseException SqlDatabase::closedError() { return DatabaseException(QStringLiteral("The database is closed")); }

SqlDatabase::SqlDatabase(OpenHooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks))
{
    m_pool.keepThreads();
    m_readPool.keepThreads();
}

SqlDatabase::~SqlDatabase()
{
    *m_alive = false;
    close();
}

void SqlDatabase::close()
{
    if (m_state == State::Closed) {
        return;
    }
    emit closing();
    m_state = State::Closed;
    // The reader goes first, so the writer, last out, folds the log back
    // into the file.
    m_readPool.start([this] { m_reader.reset(); });
    m_readPool.waitForDone();
    m_pool.start([this] { m_connection.reset(); });
    m_pool.waitForDone();
    m_hasReader = false;
    // Statements waiting for an opening learn that it will not come.
    settleOpening();
}

void SqlDatabase::settleOpening()
{
    if (m_settle) {
        m_settle->finish();
        m_settle.reset();
    }
}

bool SqlDatabase::openReader()
{
    if (m_readerFailed || !m_target) {
        return false;
    }
    try {
        auto reader = Connection::open(m_target->path);
        for (const auto& statement : m_target->setupStatements) {
            reader->exec(statement);
        }
        reader->exec(QStringLiteral("PRAGMA query_only = ON;"));
        // Its first read may find the writer setting the log up; a read
        // can afford to wait for that.
        reader->setBusyTimeout(2000);
        // The first read checks the key.
        reader->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        m_reader = std::move(reader);
        return true;
    } catch (const DatabaseException&) {
        // Watches then read on the worker, behind the statements.
        m_readerFailed = true;
        return false;
    }
}

namespace {

// Only a write-ahead log lets a reader and the writer work at once; with a
// rollback journal a long read would hold every commit back. Says whether
// the file now has one.
bool useWriteAheadLog(Connection& c)
{
    try {
        const auto mode = c.scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
        if (!mode || mode->toText().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            return false;
        }
        // Every commit still reaches the disk before it is reported.
        c.exec(QStringLiteral("PRAGMA synchronous = FULL;"));
        return true;
    } catch (const DatabaseException&) {
        // Another handle on the file, say: the journal stays as it was.
        return false;
    }
}

} // namespace

SqlDatabase::AttemptResult SqlDatabase::openOnWorker(const OpenTarget& target)
{
    std::unique_ptr<Connection> connection;
    try {
        const QString folder = QFileInfo(target.path).absolutePath();
        if (!QDir().mkpath(folder)) {
            throw DatabaseException(QStringLiteral("Cannot create the folder %1").arg(folder));
        }
        connection = Connection::open(target.path);
        for (const auto& statement : target.setupStatements) {
            connection->exec(statement);
        }
    } catch (...) {
        return {Attempt::Retry, std::current_exception()};
    }
    try {
        if (m_hooks.initialize) {
            m_hooks.initialize(*connection);
        }
    } catch (...) {
        return {Attempt::Final, std::current_exception()};
    }
    const bool wal = useWriteAheadLog(*connection);
    if (wal) {
        // The reader opens beside it and briefly locks the log's index on
        // its first read; a write meeting that waits instead of failing.
        connection->setBusyTimeout(250);
    }
    connection->setCommitListener([this](const QSet<QString>& tables) {
        QMetaObject::invokeMethod(
            this, [this, tables] { emit tablesChanged(tables); }, Qt::QueuedConnection);
    });
    m_connection = std::move(connection);
    AttemptResult opened;
    opened.reader = wal;
    return opened;
}

QCoro::Task<void> SqlDatabase::ensureOpen()
{
    // This object may be destroyed while the coroutine waits; after every
    // resume it looks at `alive` before touching anything of it.
    const std::shared_ptr<bool> alive = m_alive;
    switch (m_state) {
    case State::Open:
        co_return;
    case State::Failed:
        std::rethrow_exception(m_failure);
    case State::Closed:
        throw closedError();
    case State::Opening: {
        // Statements sent during the opening wait for it and share its result.
        QFuture<void> settled = m_settle->future();
        co_await settled;
        if (!*alive || m_state == State::Closed) {
            throw closedError();
        }
        if (m_state == State::Open) {
            co_return;
        }
        std::rethrow_exception(m_state == State::Failed ? m_failure : m_lastAttempt);
    }
    case State::NotOpen:
        break;
    }

    m_state = State::Opening;
    m_settle = std::make_shared<QPromise<void>>();
    m_settle->start();
    if (!m_target) {
        ++m_openingRuns;
        // The frame keeps its own copy of the hook, whose captures the
        // preparation may use across its suspensions.
        const auto prepare = m_hooks.prepare;
        std::optional<OpenTarget> target;
        std::exception_ptr error;
        try {
            if (!prepare) {
                throw DatabaseException(QStringLiteral("This database has no opening step"));
            }
            auto preparing = prepare();
            target = co_await preparing;
        } catch (...) {
            error = std::current_exception();
        }
        if (!*alive || m_state == State::Closed) {
            throw closedError();
        }
        if (error) {
            m_failure = error;
            m_state = State::Failed;
            settleOpening();
            emit openSettled();
            std::rethrow_exception(error);
        }
        m_target = std::move(target);
    }
    const OpenTarget target = *m_target;
    const auto open = [this, target] { return openOnWorker(target); };
    QCoro::Task<AttemptResult> opening = m_pool.run(open);
    const AttemptResult result = co_await std::move(opening);
    // Destruction or close() waited for the worker; the attempt's connection
    // is already gone.
    if (!*alive || m_state == State::Closed) {
        throw closedError();
    }
    switch (result.attempt) {
    case Attempt::Opened:
        m_state = State::Open;
        m_hasReader = result.reader;
        if (m_hasReader) {
            // The reader's key check runs on its own thread now, so the first
            // watch does not wait for it. Should it fail, watches read on the
            // worker instead.
            m_readPool.start([this] {
                if (!m_reader) {
                    openReader();
                }
            });
        }
        break;
    case Attempt::Retry:
        // The next statement tries the worker's opening again.
        m_lastAttempt = result.error;
        m_state = State::NotOpen;
        break;
    case Attempt::Final:
        m_failure = result.error;
        m_state = State::Failed;
        break;
    }
    settleOpening();
    emit openSettled();
    if (result.error) {
        std::rethrow_exception(result.error);
    }
}

} // namespace pos
