#include "core/api/http_client.h"

#include "utils/work_pool.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace pos {

namespace {

// The most copied out of a reply in one turn of the loop. The copy lands in
// memory touched for the first time, a page fault every 4 KiB: cheap as a
// rule, but faults can turn slow for a while, and a piece four times this
// size then held the screen up for more than a frame.
constexpr qint64 kReadPiece = 64 * 1024;
// How far the network's thread reads ahead of us. Unbounded, it took all a
// fast socket held per read, into memory mapped fresh for it, and kept busy
// the processor the screen's thread is woken on; bounded, its buffers stay
// small enough to be reused.
constexpr qint64 kReadAhead = 128 * 1024;

struct LaterDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

std::optional<Json> decodeBody(const QByteArray& raw)
{
    if (raw.trimmed().isEmpty()) {
        return std::nullopt;
    }
    Json json = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (json.is_discarded()) {
        // Not JSON: keep the text, as a JSON string, for whoever reads it.
        return Json(raw.toStdString());
    }
    return json;
}

// An answer's body as put together on a worker: its bytes, and the JSON
// they decode to, or that they nest too deep to be decoded at all.
struct DecodedAnswer {
    QByteArray raw;
    std::optional<Json> body;
    bool tooDeep = false;
};

DecodedAnswer decodeAnswer(const QList<QByteArray>& chunks, qint64 size, bool keepBytes)
{
    DecodedAnswer decoded;
    if (chunks.size() == 1) {
        decoded.raw = chunks.first();
    } else {
        decoded.raw.reserve(size);
        for (const QByteArray& chunk : chunks) {
            decoded.raw += chunk;
        }
    }
    const QByteArray& raw = decoded.raw;
    if (nestsTooDeep(std::string_view(raw.constData(), std::size_t(raw.size())))) {
        decoded.tooDeep = true;
    } else {
        decoded.body = decodeBody(raw);
    }
    if (!keepBytes) {
        // Let go here rather than on the caller's thread.
        decoded.raw = QByteArray();
    }
    return decoded;
}

// Whether a path below the base address holds a "." or ".." segment. QUrl
// decodes "%2E", and servers and proxies that decode "%2F" or read "\" as
// "/" before resolving would see one too; the request, bearer token and all,
// would then reach another endpoint.
bool hasDotSegment(const QString& path)
{
    QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()));
    decoded.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QStringView segment : QStringView(decoded).split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return true;
        }
    }
    return false;
}

// Methods whose requests carry a body by nature: an empty one still says so.
bool expectsBody(const QByteArray& method) { return method == "POST" || method == "PUT" || method == "PATCH"; }

RequestFailure::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return RequestFailure::Kind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return RequestFailure::Kind::Cancel;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return RequestFailure::Kind::ConnectionError;
    default:
        return RequestFailure::Kind::Other;
    }
}

// Failures that come before a connection exists: nothing of the request
// reached a server.
bool sentNothing(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpClient::HttpClient(HttpOptions options, QNetworkAccessManager& transport) :
    m_options(std::move(options)), m_transport(transport)
{
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::urlFor(const ApiRequest& request) const
{
    QByteArray encoded = m_options.baseUrl.toUtf8() + request.path.toUtf8();
    for (qsizetype i = 0; i < request.query.size(); ++i) {
        const auto& [key, value] = request.query.at(i);
        encoded += (i == 0 ? '?' : '&');
        // Everything but the unreserved characters is escaped, so a "+" in a
        // phone number does not arrive as a space.
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QCoro::Task<ApiResponse> HttpClient::send(ApiRequest request)
{
    for (const auto& interceptor : m_interceptors) {
        request = co_await interceptor->onRequest(std::move(request));
    }
    // The failure carries the answer's body: moved along, never copied.
    std::optional<RequestFailure> failure;
    try {
        ApiResponse answer = co_await transmit(request);
        co_return answer;
    } catch (RequestFailure& f) {
        failure.emplace(std::move(f));
    }
    for (const auto& interceptor : m_interceptors) {
        if (auto answer = co_await interceptor->onError(*failure)) {
            ApiResponse resolved = std::move(*answer);
            co_return resolved;
        }
    }
    throw std::move(*failure);
}

QCoro::Task<ApiResponse> HttpClient::transmit(ApiRequest request)
{
    if (hasDotSegment(request.path)) {
        throw RequestFailure(RequestFailure::Kind::Other, request, std::nullopt,
            QStringLiteral("Invalid request address: \"%1\" holds a \".\" or \"..\" segment").arg(request.path));
    }
    const QUrl url = urlFor(request);
    if (!url.isValid()) {
        throw RequestFailure(RequestFailure::Kind::Other, request, std::nullopt,
            QStringLiteral("Invalid request address: %1").arg(url.errorString()));
    }
    QNetworkRequest out(url);
    // The bearer token must never follow a redirect to another origin.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QByteArray payload;
    if (request.body) {
        out.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = QByteArray::fromStdString(request.body->dump());
    }
    // Without a length, a server or proxy may wait for a body or refuse the
    // request (411).
    const bool withBody = request.body || expectsBody(request.method);
    if (withBody) {
        out.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    }
    for (const auto& [name, value] : request.headers) {
        out.setRawHeader(name, value);
    }

    std::unique_ptr<QNetworkReply, LaterDeleter> reply(withBody ? m_transport.sendCustomRequest(out, request.method, payload)
                                                                : m_transport.sendCustomRequest(out, request.method));

    std::optional<RequestFailure::Kind> timedOut;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QNetworkReply* r = reply.get();
    r->setReadBufferSize(kReadAhead);
    QObject::connect(&connectTimer, &QTimer::timeout, r, [&timedOut, r] {
        timedOut = RequestFailure::Kind::ConnectTimeout;
        r->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, r, [&timedOut, r] {
        timedOut = RequestFailure::Kind::ReceiveTimeout;
        r->abort();
    });
    // Once the request is out, only the receive limit applies; every chunk of
    // the answer restarts it.
    const auto receiving = [&connectTimer, &receiveTimer, this] {
        connectTimer.stop();
        receiveTimer.start(m_options.receiveTimeout);
    };
    // The answer is taken as it arrives and cut off past the limit, so an
    // oversized one is never held whole. Its chunks are kept as they came,
    // uncopied: copying megabytes here, into memory touched for the first
    // time, would hold up the screen; they are put together on a worker.
    const qint64 limit = request.maxAnswerBytes.value_or(m_options.maxAnswerBytes);
    QList<QByteArray> chunks;
    qint64 received = 0;
    bool tooLarge = false;
    const auto cutOff = [&chunks, &received, &tooLarge, r] {
        tooLarge = true;
        chunks.clear();
        received = 0;
        r->abort();
    };
    // When the network has queued many chunks, reading them all at once
    // copies megabytes on this thread: a piece is taken each turn of the
    // loop instead, the rest on the next.
    QTimer nextPiece;
    nextPiece.setSingleShot(true);
    nextPiece.setInterval(0);
    const auto take = [&chunks, &received, &tooLarge, &nextPiece, r, limit, cutOff] {
        if (tooLarge) {
            return;
        }
        const qint64 available = r->bytesAvailable();
        if (available <= 0) {
            return;
        }
        // All that is there, when it is one chunk of the reply, is taken
        // without a copy.
        QByteArray chunk = r->read(std::min(available, kReadPiece));
        received += chunk.size();
        if (!chunk.isEmpty()) {
            chunks.append(std::move(chunk));
        }
        if (received > limit) {
            cutOff();
            return;
        }
        if (r->bytesAvailable() > 0) {
            nextPiece.start();
        }
    };
    QObject::connect(&nextPiece, &QTimer::timeout, r, take);
    QObject::connect(r, &QNetworkReply::requestSent, r, receiving);
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&tooLarge, r, limit, receiving, cutOff] {
        receiving();
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && length.isValid() && length.toLongLong() > limit) {
            cutOff();
        }
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [receiving, take] {
        receiving();
        take();
    });
    QObject::connect(r, &QNetworkReply::uploadProgress, r, [&connectTimer](qint64 sent, qint64) {
        if (sent > 0) {
            connectTimer.stop();
        }
    });
    connectTimer.start(m_options.connectTimeout);

    if (!r->isFinished()) {
        co_await qCoro(r).waitForFinished();
    }
    connectTimer.stop();
    receiveTimer.stop();
    if (!tooLarge && !timedOut) {
        take();
        while (nextPiece.isActive()) {
            co_await qCoro(&nextPiece, &QTimer::timeout);
        }
    }
    // The timers die with this frame; nothing may reach them afterwards.
    QObject::disconnect(r, nullptr, nullptr, nullptr);

    if (timedOut) {
        const QString what = *timedOut == RequestFailure::Kind::ConnectTimeout
            ? QStringLiteral("Connecting to the server took too long")
            : QStringLiteral("The server took too long to answer");
        throw RequestFailure(*timedOut, request, std::nullopt, what);
    }
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge) {
        const QString what = QStringLiteral("The answer to %1 is larger than %2 bytes").arg(request.path).arg(limit);
        const int code = status.isValid() ? status.toInt() : 0;
        if (code >= 200 && code <= 299) {
            throw RecordFormatException(what.toStdString());
        }
        // A failing answer keeps its status (a 401 still refreshes), without its body.
        ApiResponse answer;
        answer.status = code;
        throw RequestFailure(RequestFailure::Kind::BadResponse, request, std::move(answer), what);
    }
    if (status.isValid()) {
        ApiResponse answer;
        answer.status = status.toInt();
        const bool succeeded = answer.status >= 200 && answer.status <= 299;
        // Let the reply go before the worker step: its manager may be gone
        // (signed out) by the time the decoded answer comes back.
        reply.reset();
        if (received > 0) {
            // Put together and decoded on a worker: a large answer takes
            // many frames to decode.
            // The bytes of a success are not read again once decoded.
            auto decode = [parts = std::move(chunks), received, succeeded] { return decodeAnswer(parts, received, !succeeded); };
            QCoro::Task<DecodedAnswer> decoding = WorkPool::bulk().run(std::move(decode));
            DecodedAnswer decoded = co_await std::move(decoding);
            answer.raw = std::move(decoded.raw);
            if (!decoded.tooDeep) {
                answer.body = std::move(decoded.body);
            } else if (succeeded) {
                throw RecordFormatException("The answer to " + request.path.toStdString() + " nests deeper than "
                    + std::to_string(kMaxJsonDepth) + " levels");
            }
        }
        // A failing answer nested that deep keeps its status but has no body.
        if (succeeded) {
            co_return answer;
        }
        const QString what = QStringLiteral("The server answered %1").arg(answer.status);
        throw RequestFailure(RequestFailure::Kind::BadResponse, request, std::move(answer), what);
    }
    throw RequestFailure(kindOf(r->error()), request, std::nullopt, r->errorString(), sentNothing(r->error()));
}

} // namespace pos
