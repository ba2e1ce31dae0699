/*
 * Fetches a body with a plain GET and reports failures as DownloadFailure. get refuses a
 * disallowed address before sending, hands the time limits, the size limit and the redirect rule
 * to the network thread, then sorts the finished exchange by what stopped it. Only a 2xx answer
 * gets as far as having its chunks joined.
 */
#include "core/api/download_client.h"

#include "core/api/base_address.h"
#include "core/api/network_thread.h"

#include <QNetworkRequest>

namespace pos {

// Used for the first address and again for each redirect target. Plain HTTP to localhost passes,
// while plain HTTP to another host does not.
bool isSafeDownloadUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url));
}

DownloadClient::DownloadClient(
    std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout, const Clock& clock) :
    m_connectTimeout(connectTimeout),
    m_receiveTimeout(receiveTimeout),
    m_clock(&clock),
    m_network(std::make_unique<NetworkThread>())
{
}

// Defined here because unique_ptr needs the complete NetworkThread to delete it, and the header
// only declares that class.
DownloadClient::~DownloadClient() = default;

// The address is taken by value because the messages built after the await still use it.
QCoro::Task<QByteArray> DownloadClient::get(QUrl url, qint64 maxBytes)
{
    if (!isSafeDownloadUrl(url)) {
        throw DownloadFailure(DownloadFailure::Kind::NotAllowed,
            QStringLiteral("Not downloaded: only HTTPS addresses are allowed (%1)").arg(url.toDisplayString()));
    }
    QNetworkRequest out(url);
    // Each hop is checked before it is followed.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    out.setMaximumRedirectsAllowed(kMaxRedirects);
    ExchangeRules rules;
    rules.connectTimeout = m_connectTimeout;
    rules.receiveTimeout = m_receiveTimeout;
    rules.clock = m_clock;
    // Read as it arrives, so an oversized answer is cut off early rather
    // than held in memory first.
    if (maxBytes >= 0) {
        // A negative maxBytes leaves the limit in the rules as it is. Zero is a real limit that
        // only an empty body meets.
        rules.maxAnswerBytes = maxBytes;
    }
    // Every hop by the rule of the first address (HTTPS, or plain HTTP to
    // this machine), and never from HTTPS down to HTTP: a loopback proxy
    // must not lead the download elsewhere.
    rules.mayRedirect = [](const QUrl& from, const QUrl& to) {
        const bool downgrade = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        // HTTPS to plain HTTP on localhost is refused although the target alone would pass; plain
        // HTTP on localhost to HTTPS is followed.
        return isSafeDownloadUrl(to) && !downgrade;
    };
    QCoro::Task<Exchange> exchanging = m_network->exchange(std::move(out), QByteArrayLiteral("GET"), std::nullopt, std::move(rules));
    const Exchange ex = co_await std::move(exchanging);

    // The reasons for stopping an exchange are checked before its status, because an answer cut
    // off halfway may already carry a 200.
    if (ex.refusedRedirect) {
        throw DownloadFailure(DownloadFailure::Kind::NotAllowed,
            QStringLiteral("Not downloaded: %1 redirects to %2, which is not allowed")
                .arg(url.toDisplayString(), ex.refusedRedirect->toDisplayString()));
    }
    if (ex.tooLarge) {
        throw DownloadFailure(DownloadFailure::Kind::TooLarge,
            QStringLiteral("The download is larger than %1 bytes: %2").arg(maxBytes).arg(url.toDisplayString()));
    }
    if (ex.timedOut != Exchange::TimedOut::No) {
        throw DownloadFailure(
            DownloadFailure::Kind::Timeout, QStringLiteral("The download took too long: %1").arg(url.toDisplayString()));
    }
    // Without a status there was no HTTP answer to judge, so the network's own error text is
    // passed on.
    if (!ex.status.isValid()) {
        throw DownloadFailure(DownloadFailure::Kind::Network, ex.errorString);
    }
    const int status = ex.status.toInt();
    // A 3xx that was not followed, such as a 304, counts as a failure as well.
    if (status < 200 || status > 299) {
        throw DownloadFailure(DownloadFailure::Kind::Status,
            QStringLiteral("The server answered %1 for %2").arg(status).arg(url.toDisplayString()), status);
    }
    QByteArray body;
    // Reserving the full size first spares the body from being moved again and again as chunks are
    // added.
    body.reserve(ex.received);
    for (const QByteArray& chunk : ex.chunks) {
        body += chunk;
    }
    co_return body;
}

} // namespace pos
