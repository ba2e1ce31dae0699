#include "core/db/sql_database.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace pos {

SqlDatabase::SqlDatabase(QObject* parent) : QObject(parent)
{
    // One thread that never expires: the connection always runs on it, and
    // its queue keeps statements in the order they were sent.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

SqlDatabase::~SqlDatabase() { close(); }

void SqlDatabase::close()
{
    if (m_state == State::Closed) {
        return;
    }
    emit closing();
    m_state = State::Closed;
    m_pool.start([this] { m_connection.reset(); });
    m_pool.waitForDone();
}

SqlDatabase::AttemptResult SqlDatabase::openOnWorker(const OpenTarget& target)
{
    QThread::currentThread()->setObjectName(QStringLiteral("database"));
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
        initialize(*connection);
    } catch (...) {
        return {Attempt::Final, std::current_exception()};
    }
    connection->setCommitListener([this](const QSet<QString>& tables) {
        QMetaObject::invokeMethod(
            this, [this, tables] { emit tablesChanged(tables); }, Qt::QueuedConnection);
    });
    m_connection = std::move(connection);
    return {};
}

QCoro::Task<void> SqlDatabase::ensureOpen()
{
    switch (m_state) {
    case State::Open:
        co_return;
    case State::Failed:
        std::rethrow_exception(m_failure);
    case State::Closed:
        throw DatabaseException(QStringLiteral("The database is closed"));
    case State::Opening:
        // Statements sent during the opening wait for it and share its result.
        co_await qCoro(this, &SqlDatabase::openSettled);
        if (m_state == State::Open) {
            co_return;
        }
        std::rethrow_exception(m_state == State::Failed ? m_failure : m_lastAttempt);
    case State::NotOpen:
        break;
    }

    m_state = State::Opening;
    if (!m_target) {
        try {
            m_target = co_await prepareOpen();
        } catch (...) {
            m_failure = std::current_exception();
            m_state = State::Failed;
            emit openSettled();
            throw;
        }
    }
    const OpenTarget target = *m_target;
    auto opening = QtConcurrent::run(&m_pool, [this, target] { return openOnWorker(target); });
    const AttemptResult result = co_await opening;
    if (m_state == State::Closed) {
        throw DatabaseException(QStringLiteral("The database is closed"));
    }
    switch (result.attempt) {
    case Attempt::Opened:
        m_state = State::Open;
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
    emit openSettled();
    if (result.error) {
        std::rethrow_exception(result.error);
    }
}

} // namespace pos
