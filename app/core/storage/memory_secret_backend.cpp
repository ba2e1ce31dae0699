/*
 * Holds entries in memory; a non-empty failure text makes each call throw before it touches them.
 */
#include "core/storage/memory_secret_backend.h"

namespace pos {

QCoro::Task<std::optional<QString>> MemorySecretBackend::read(QString key)
{
    // Counted ahead of the failure check, so reads that throw count too.
    ++reads;
    if (!failure.isEmpty()) {
        throw SecureStoreException(failure.toStdString());
    }
    if (!entries.contains(key)) {
        co_return std::nullopt;
    }
    co_return entries.value(key);
}

QCoro::Task<void> MemorySecretBackend::write(QString key, QString value)
{
    if (!failure.isEmpty()) {
        throw SecureStoreException(failure.toStdString());
    }
    // From a zero count, a limit of 2 lets two writes through and refuses the third; a negative
    // limit refuses none.
    if (writesBeforeFailure >= 0 && writes >= writesBeforeFailure) {
        throw SecureStoreException("the store refused the write of " + key.toStdString());
    }
    ++writes;
    entries.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecretBackend::remove(QString key)
{
    if (!failure.isEmpty()) {
        throw SecureStoreException(failure.toStdString());
    }
    entries.remove(key);
    co_return;
}

} // namespace pos
