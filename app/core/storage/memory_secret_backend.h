#pragma once

#include "core/storage/secret_backend.h"

#include <QMap>

namespace pos {

// Secrets held in memory, for tests that are not about the OS store. A set
// failure makes every call fail the way an unreachable store does;
// writesBeforeFailure lets that many writes succeed and fails every write
// after them.
class MemorySecretBackend final : public SecretBackend {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QMap<QString, QString> entries;
    QString failure;
    // -1: writes never fail on their own.
    int writesBeforeFailure = -1;
    int reads = 0;
    int writes = 0;
};

} // namespace pos
