#include "core/storage/keychain_secret_backend.h"

#include <QCoroSignal>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace pos {

namespace {

template <class Job>
QCoro::Task<void> runJob(Job* job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Start from the event loop so the wait below is connected before a job
    // that fails at once can report it.
    QTimer::singleShot(0, job, [job] { job->start(); });
    co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const QKeychain::Job& job, const char* what)
{
    throw SecureStoreException(QStringLiteral("Secure store %1 failed: %2 (error %3)")
                                   .arg(QLatin1String(what), job.errorString())
                                   .arg(int(job.error()))
                                   .toStdString());
}

} // namespace

KeychainSecretBackend::KeychainSecretBackend(QString service) : m_service(std::move(service)) { }

QCoro::Task<std::optional<QString>> KeychainSecretBackend::read(QString key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await runJob(job.get());
    // Only "no such entry" is an absent value; a locked or missing store is an error.
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        fail(*job, "read");
    }
    co_return job->textData();
}

QCoro::Task<void> KeychainSecretBackend::write(QString key, QString value)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(value);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError) {
        fail(*job, "write");
    }
}

QCoro::Task<void> KeychainSecretBackend::remove(QString key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        fail(*job, "delete");
    }
}

} // namespace pos
