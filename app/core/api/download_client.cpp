#include "core/api/download_client.h"

#include "core/api/base_address.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pos {

namespace {

struct DownloadReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

} // namespace

bool isSafeDownloadUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url));
}

DownloadClient::DownloadClient(
    std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout, QNetworkAccessManager* transport) :
    m_connectTimeout(connectTimeout), m_receiveTimeout(receiveTimeout)
{
    if (!transport) {
        m_own = std::make_unique<QNetworkAccessManager>();
        transport = m_own.get();
    }
    m_transport = transport;
}

DownloadClient::~DownloadClient() = default;

QCoro::Task<QByteArray> DownloadClient::get(QUrl url, qint64 maxBytes)
{
    if (!isSafeDownloadUrl(url)) {
        throw DownloadFailure(DownloadFailure::Kind::NotAllowed,
            QStringLiteral("Not downloaded: only HTTPS addresses are allowed (%1)").arg(url.toDisplayString()));
    }
    QNetworkRequest out(url);
    // Each hop is checked here before it is followed.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    out.setMaximumRedirectsAllowed(kMaxRedirects);
    std::unique_ptr<QNetworkReply, DownloadReplyDeleter> reply(m_transport->get(out));
    QNetworkReply* r = reply.get();

    QByteArray body;
    bool tooLarge = false;
    std::optional<QUrl> refusedHop;
    // Every hop by the rule of the first address (HTTPS, or plain HTTP to
    // this machine), and never from HTTPS down to HTTP: a loopback proxy
    // must not lead the download elsewhere.
    QObject::connect(r, &QNetworkReply::redirected, r, [&refusedHop, r, current = url](const QUrl& to) mutable {
        const QUrl next = current.resolved(to);
        const bool downgrade = current.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (!isSafeDownloadUrl(next) || downgrade) {
            refusedHop = next;
            r->abort();
            return;
        }
        current = next;
        emit r->redirectAllowed();
    });
    std::optional<DownloadFailure::Kind> timedOut;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, r, [&timedOut, r] {
        timedOut = DownloadFailure::Kind::Timeout;
        r->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, r, [&timedOut, r] {
        timedOut = DownloadFailure::Kind::Timeout;
        r->abort();
    });
    const auto receiving = [&connectTimer, &receiveTimer, this] {
        connectTimer.stop();
        receiveTimer.start(m_receiveTimeout);
    };
    // Read as it arrives, so an oversized answer is cut off early rather
    // than held in memory first.
    const auto take = [&body, &tooLarge, r, maxBytes] {
        if (tooLarge) {
            return;
        }
        body += r->readAll();
        if (maxBytes >= 0 && body.size() > maxBytes) {
            tooLarge = true;
            body.clear();
            r->abort();
        }
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&, r, maxBytes] {
        receiving();
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes >= 0 && length.isValid() && length.toLongLong() > maxBytes && !tooLarge) {
            tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
        receiving();
        take();
    });
    connectTimer.start(m_connectTimeout);

    if (!r->isFinished()) {
        co_await qCoro(r).waitForFinished();
    }
    connectTimer.stop();
    receiveTimer.stop();
    if (!tooLarge && !timedOut && !refusedHop) {
        take();
    }
    QObject::disconnect(r, nullptr, nullptr, nullptr);

    if (refusedHop) {
        throw DownloadFailure(DownloadFailure::Kind::NotAllowed,
            QStringLiteral("Not downloaded: %1 redirects to %2, which is not allowed")
                .arg(url.toDisplayString(), refusedHop->toDisplayString()));
    }
    if (tooLarge) {
        throw DownloadFailure(DownloadFailure::Kind::TooLarge,
            QStringLiteral("The download is larger than %1 bytes: %2").arg(maxBytes).arg(url.toDisplayString()));
    }
    if (timedOut) {
        throw DownloadFailure(
            DownloadFailure::Kind::Timeout, QStringLiteral("The download took too long: %1").arg(url.toDisplayString()));
    }
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw DownloadFailure(DownloadFailure::Kind::Network, r->errorString());
    }
    if (status.toInt() < 200 || status.toInt() > 299) {
        throw DownloadFailure(DownloadFailure::Kind::Status,
            QStringLiteral("The server answered %1 for %2").arg(status.toInt()).arg(url.toDisplayString()), status.toInt());
    }
    co_return body;
}

} // namespace pos
