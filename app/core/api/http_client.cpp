#include "core/api/http_client.h"

#include "utils/work_pool.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace pos {

namespace {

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

HttpClient::HttpClient(HttpOptions options, NetworkThread& network) :
    m_options(std::move(options)), m_network(network)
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
    std::optional<QByteArray> payload;
    if (request.body) {
        out.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = QByteArray::fromStdString(request.body->dump());
    }
    // Without a length, a server or proxy may wait for a body or refuse the
    // request (411).
    if (request.body || expectsBody(request.method)) {
        if (!payload) {
            payload.emplace();
        }
        out.setHeader(QNetworkRequest::ContentLengthHeader, payload->size());
    }
    for (const auto& [name, value] : request.headers) {
        out.setRawHeader(name, value);
    }

    ExchangeRules rules;
    rules.connectTimeout = m_options.connectTimeout;
    rules.receiveTimeout = m_options.receiveTimeout;
    rules.clock = m_options.clock;
    rules.maxAnswerBytes = request.maxAnswerBytes.value_or(m_options.maxAnswerBytes);
    const qint64 limit = rules.maxAnswerBytes;
    QCoro::Task<Exchange> exchanging = m_network.exchange(std::move(out), request.method, std::move(payload), rules);
    Exchange ex = co_await std::move(exchanging);

    if (ex.timedOut != Exchange::TimedOut::No) {
        const bool connecting = ex.timedOut == Exchange::TimedOut::Connecting;
        const QString what = connecting ? QStringLiteral("Connecting to the server took too long")
                                        : QStringLiteral("The server took too long to answer");
        throw RequestFailure(connecting ? RequestFailure::Kind::ConnectTimeout : RequestFailure::Kind::ReceiveTimeout,
            request, std::nullopt, what);
    }
    const QVariant& status = ex.status;
    if (ex.tooLarge) {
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
        if (ex.received > 0) {
            // Put together and decoded on a worker: a large answer takes
            // many frames to decode.
            // The bytes of a success are not read again once decoded.
            auto decode = [parts = std::move(ex.chunks), received = ex.received, succeeded] {
                return decodeAnswer(parts, received, !succeeded);
            };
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
    throw RequestFailure(kindOf(ex.error), request, std::nullopt, ex.errorString, sentNothing(ex.error));
}

} // namespace pos
