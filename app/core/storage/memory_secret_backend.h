#pragma once

#include "core/storage/secret_backend.h"

#include <QMap>

namespace pos {

// Secrets held in memory, for tests that are not about the OS store. A set
// failure makes every call fail the way an unreachable store does.
class MemorySecretBackend final : public SecretBackend {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QMap<QString, QString> entries;
    QString failure;
    int reads = 0;
};

} // namespace pos
