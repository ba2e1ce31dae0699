#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace pos {

// Checks a PIN against the backend's salted PBKDF2-HMAC-SHA256 verifier.
// Nothing here logs or throws with the PIN, the salt or the hash in it.
class PinHasher {
public:
    static constexpr auto kScheme = "pbkdf2_sha256";

    // False at once for another scheme or iterations not above 0 or above
    // PinVerifier::kMaxIterations; otherwise
    // the derivation runs on a worker thread and the caller's thread stays free.
    static QCoro::Task<bool> verify(QString pin, QString hash, qint64 iterations, QString salt, QString scheme);
    // The same check on the calling thread. Hash and salt are hexadecimal
    // (either case); anything unreadable answers false.
    static bool verifySync(const QString& pin, qint64 iterations, const QString& salt, const QString& hash);
    // RFC 8018 PBKDF2 with HMAC-SHA-256; empty when it cannot be derived.
    static QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, qint64 iterations, int length);
    // Strict hexadecimal: non-empty, even length, digits only; none otherwise.
    static std::optional<QByteArray> decodeHex(const QString& text);
};

} // namespace pos
