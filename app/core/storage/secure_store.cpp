#include "core/storage/secure_store.h"

#include <QRandomGenerator>
#include <QUuid>

namespace pos {

SecureStore::SecureStore(std::shared_ptr<SecretBackend> backend, const Clock& clock) :
    m_backend(std::move(backend)), m_clock(clock)
{
}

QString SecureStore::newDbKey()
{
    // QRandomGenerator::system() draws from the OS's secure source.
    QString key;
    key.reserve(32);
    for (int i = 0; i < 16; ++i) {
        const auto byte = QRandomGenerator::system()->bounded(256);
        key += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return key;
}

QString SecureStore::formatExpiry(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QCoro::Task<QString> SecureStore::dbKey()
{
    if (auto stored = co_await m_backend->read(kDbKey)) {
        co_return *stored;
    }
    const QString key = newDbKey();
    co_await m_backend->write(kDbKey, key);
    co_return key;
}

QCoro::Task<bool> SecureStore::hasDbKey() { co_return (co_await m_backend->read(kDbKey)).has_value(); }

QCoro::Task<std::optional<TokenPair>> SecureStore::readTokens()
{
    const auto access = co_await m_backend->read(kAccessToken);
    if (!access) {
        co_return std::nullopt;
    }
    const auto refresh = co_await m_backend->read(kRefreshToken);
    if (!refresh) {
        co_return std::nullopt;
    }
    const auto expiresText = co_await m_backend->read(kAccessExpiresAt);
    QDateTime expires;
    if (expiresText) {
        expires = QDateTime::fromString(*expiresText, Qt::ISODateWithMs);
    }
    // An unreadable expiry counts as due now, so the token is refreshed at once.
    if (!expires.isValid()) {
        expires = m_clock.now();
    }
    co_return TokenPair{*access, *refresh, expires};
}

QCoro::Task<void> SecureStore::saveTokens(TokenPair pair)
{
    // The backend has retired the old refresh token by now, so the new one
    // goes first: a write failing after it still leaves a pair that can
    // refresh (a stale access token only earns a 401 and a refresh).
    co_await m_backend->write(kRefreshToken, pair.refreshToken);
    co_await m_backend->write(kAccessToken, pair.accessToken);
    co_await m_backend->write(kAccessExpiresAt, formatExpiry(pair.expiresAt));
}

QCoro::Task<void> SecureStore::clearDeviceSecrets()
{
    co_await m_backend->remove(kAccessToken);
    co_await m_backend->remove(kRefreshToken);
    co_await m_backend->remove(kAccessExpiresAt);
}

QCoro::Task<QString> SecureStore::installId()
{
    if (auto stored = co_await m_backend->read(kInstallId)) {
        co_return *stored;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await m_backend->write(kInstallId, id);
    co_return id;
}

QCoro::Task<void> SecureStore::markRevoked() { co_await m_backend->write(kRevokedHandover, QStringLiteral("1")); }

QCoro::Task<bool> SecureStore::isRevoked()
{
    const auto flag = co_await m_backend->read(kRevokedHandover);
    co_return flag&&* flag == QLatin1String("1");
}

QCoro::Task<void> SecureStore::clearRevoked() { co_await m_backend->remove(kRevokedHandover); }

} // namespace pos
