#pragma once

#include "models/transfer/token_pair.h"
#include "core/storage/secret_backend.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace pos {

// Typed access to the few values that must stay out of the database file:
// its key, the token pair, the install id and the revocation flag.
class SecureStore {
public:
    static constexpr auto kDbKey = "db_key";
    static constexpr auto kAccessToken = "access_token";
    static constexpr auto kRefreshToken = "refresh_token";
    static constexpr auto kAccessExpiresAt = "access_expires_at";
    static constexpr auto kInstallId = "install_id";
    static constexpr auto kRevokedHandover = "revoked_handover";

    explicit SecureStore(std::shared_ptr<SecretBackend> backend, const Clock& clock = SystemClock::instance());

    QCoro::Task<QString> dbKey();
    QCoro::Task<bool> hasDbKey();
    QCoro::Task<std::optional<TokenPair>> readTokens();
    QCoro::Task<void> saveTokens(TokenPair pair);
    QCoro::Task<void> clearDeviceSecrets();
    QCoro::Task<QString> installId();
    QCoro::Task<void> markRevoked();
    QCoro::Task<bool> isRevoked();
    QCoro::Task<void> clearRevoked();

    SecretBackend& backend() { return *m_backend; }

    // 32 lower-case hex digits from the OS's secure random source.
    static QString newDbKey();
    // The stored form of an expiry: local ISO-8601 with milliseconds (and
    // microseconds when present), no zone designator.
    static QString formatExpiry(const QDateTime& when);

private:
    std::shared_ptr<SecretBackend> m_backend;
    const Clock& m_clock;
};

} // namespace pos
