#pragma once

#include "utils/clock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace pos {

class NetworkThread;

// A download that did not give its bytes: no connection, a time-out, an
// error status, an address that is not allowed, or more bytes than asked for.
class DownloadFailure : public std::runtime_error {
public:
    enum class Kind { NotAllowed, Network, Timeout, Status, TooLarge };

    DownloadFailure(Kind kind, const QString& message, std::optional<int> status = std::nullopt) :
        std::runtime_error(message.toStdString()), m_kind(kind), m_status(status)
    {
    }

    Kind kind() const { return m_kind; }
    std::optional<int> status() const { return m_status; }

private:
    Kind m_kind;
    std::optional<int> m_status;
};

// Whether an address taken from a download (a manifest, a branding) may be
// fetched or opened: HTTPS, or plain HTTP to this machine's loopback only.
bool isSafeDownloadUrl(const QUrl& url);

// Plain GET downloads outside the backend: the release manifest and the
// brand logo. No token is sent; a redirect is followed only to an address
// that isSafeDownloadUrl allows, never from HTTPS down to HTTP.
class DownloadClient {
public:
    static constexpr int kMaxRedirects = 5;

    // Both limits run on `clock`, which must outlive the client.
    DownloadClient(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout,
        const Clock& clock = SystemClock::instance());
    ~DownloadClient();

    // The body; with maxBytes >= 0 the download stops as soon as more than
    // that arrives (DownloadFailure TooLarge) instead of buffering it all.
    QCoro::Task<QByteArray> get(QUrl url, qint64 maxBytes = -1);

private:
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_receiveTimeout;
    const Clock* m_clock;
    std::unique_ptr<NetworkThread> m_network;
};

} // namespace pos
