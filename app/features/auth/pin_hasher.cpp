#include "features/auth/pin_hasher.h"

#include "models/transfer/cashier_sync.h"
#include "utils/work_pool.h"

#include <openssl/evp.h>

#include <climits>

namespace pos {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<QByteArray> PinHasher::decodeHex(const QString& text)
{
    if (text.isEmpty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out.append(char((hi << 4) | lo));
    }
    return out;
}

QByteArray PinHasher::pbkdf2(const QByteArray& password, const QByteArray& salt, qint64 iterations, int length)
{
    if (iterations <= 0 || iterations > INT_MAX || length <= 0) {
        return {};
    }
    QByteArray out(length, '\0');
    const int ok
        = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
            int(salt.size()), int(iterations), EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1) {
        return {};
    }
    return out;
}

bool PinHasher::verifySync(const QString& pin, qint64 iterations, const QString& salt, const QString& hash)
{
    const std::optional<QByteArray> expected = decodeHex(hash);
    const std::optional<QByteArray> saltBytes = decodeHex(salt);
    if (!expected || !saltBytes) {
        return false;
    }
    const QByteArray derived = pbkdf2(pin.toUtf8(), *saltBytes, iterations, int(expected->size()));
    if (derived.size() != expected->size()) {
        return false;
    }
    // Constant time: every byte is looked at whatever the earlier ones were.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < derived.size(); ++i) {
        diff |= static_cast<unsigned char>(derived[i] ^ (*expected)[i]);
    }
    return diff == 0;
}

QCoro::Task<bool> PinHasher::verify(QString pin, QString hash, qint64 iterations, QString salt, QString scheme)
{
    // A count past the ceiling (a row kept from before it) would hold the
    // sign-in for minutes: a verifier the till cannot use.
    if (scheme != QLatin1String(kScheme) || iterations <= 0 || iterations > PinVerifier::kMaxIterations) {
        co_return false;
    }
    // On the interactive pool: the cashier waits for it, and a first sync's
    // bulk work must not stand in front of it.
    const auto job = [pin, iterations, salt, hash] { return verifySync(pin, iterations, salt, hash); };
    QCoro::Task<bool> checking = WorkPool::interactive().run(job);
    const bool ok = co_await std::move(checking);
    co_return ok;
}

} // namespace pos
