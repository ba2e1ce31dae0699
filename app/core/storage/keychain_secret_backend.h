#pragma once

#include "core/storage/secret_backend.h"

namespace pos {

// The OS credential store through qtkeychain: Credential Manager on Windows,
// the Secret Service on Linux. The plain-text fallback stays off: a till
// without a working store fails loudly instead of writing secrets to disk.
class KeychainSecretBackend final : public SecretBackend {
public:
    explicit KeychainSecretBackend(QString service = QStringLiteral("vantrel"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};

} // namespace pos
