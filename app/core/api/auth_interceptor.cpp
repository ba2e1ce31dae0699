/*
 * Adds the access token to outgoing requests and decides what follows a failure. onError first
 * passes revoked and blocked verdicts to the callbacks, then meets any other 401 with a token
 * refresh and sends the request again through the plain client. Requests that fail during a
 * refresh share it through m_pending, and the new pair is stored before any of them is sent again.
 * An empty result from onError means there is no answer to put in place of the failure.
 */
#include "core/api/auth_interceptor.h"

#include "core/api/api_errors.h"
#include "core/api/device_reporter.h"
#include "core/api/http_client.h"
#include "core/storage/secure_store.h"
#include "utils/record_format_exception.h"

#include <QCoroSignal>

namespace pos {

namespace {

// An absent code equals neither constant, so a true result also tells the caller that the code may
// be dereferenced.
bool isBlockCode(const std::optional<QString>& code)
{
    return code == QLatin1String(AuthInterceptor::kBranchInactive) || code == QLatin1String(AuthInterceptor::kTenantInactive);
}

QByteArray bearer(const QString& token) { return QByteArrayLiteral("Bearer ") + token.toUtf8(); }

} // namespace

AuthInterceptor::AuthInterceptor(
    SecureStore& store, HttpClient& plain, DeviceReporter& reporter, AuthCallbacks callbacks, const Clock& clock) :
    m_store(store), m_plain(plain), m_reporter(reporter), m_callbacks(std::move(callbacks)), m_clock(clock)
{
}

// The hook is held by reference across the await, so it must outlive the call; callers pass
// members of m_callbacks.
QCoro::Task<void> AuthInterceptor::call(const std::function<QCoro::Task<void>()>& hook)
{
    if (hook) {
        co_await hook();
    }
}

QCoro::Task<ApiRequest> AuthInterceptor::onRequest(ApiRequest request)
{
    if (request.skipAuth) {
        co_return request;
    }
    // Read afresh every time: a refresh or a pairing may have replaced them.
    // The stored expiry is not consulted; the server's 401 starts a refresh.
    if (const auto tokens = co_await m_store.readTokens()) {
        request.setHeader("Authorization", bearer(tokens->accessToken));
    }
    co_return request;
}

QCoro::Task<std::optional<ApiResponse>> AuthInterceptor::onError(const RequestFailure& failure)
{
    const std::optional<int> status = failure.status();
    const std::optional<QString> code = apiErrorCode(failure);
    // A copy, because the failure is const and the retry needs a new token and its flag set.
    ApiRequest request = failure.request();

    if (!request.skipAuth) {
        if (status == 401 && code == QLatin1String(kRevoked)) {
            co_await call(m_callbacks.onRevoked);
            co_return std::nullopt;
        }
        if (status == 403 && isBlockCode(code)) {
            if (m_callbacks.onBlocked) {
                co_await m_callbacks.onBlocked(*code);
            }
            co_return std::nullopt;
        }
    }
    // A 403 with any other code ends here, and so does a 401 for a request that was already sent
    // again, which keeps it to one retry.
    if (status != 401 || request.skipAuth || request.retried) {
        co_return std::nullopt;
    }

    // A failed refresh (no network, a time-out, another status) reaches the
    // caller in place of the 401.
    const std::optional<TokenPair> tokens = co_await sharedRefresh();
    if (!tokens) {
        co_return std::nullopt;
    }
    request.retried = true;
    request.setHeader("Authorization", bearer(tokens->accessToken));
    // The plain client has no interceptor: the retry's failure goes straight
    // to the caller.
    ApiResponse answer = co_await m_plain.send(std::move(request));
    co_return answer;
}

QCoro::Task<std::optional<TokenPair>> AuthInterceptor::sharedRefresh()
{
    // Each caller keeps its own share, so the outcome stays readable after m_pending is cleared.
    // If three requests get a 401 together, the first runs refresh() and the other two wait here
    // for the same pair.
    std::shared_ptr<detail::PendingRefresh> pending = m_pending;
    if (!pending) {
        pending = std::make_shared<detail::PendingRefresh>();
        // Published before the first suspension; otherwise a 401 handled while refresh() waits
        // would start a second refresh with the same refresh token.
        m_pending = pending;
        try {
            pending->result = co_await refresh();
        } catch (...) {
            // Kept rather than thrown at once, so that the waiters are still woken and each gets
            // the same error below.
            pending->error = std::current_exception();
        }
        pending->done = true;
        // Cleared before anyone resumes, so a 401 arriving after this starts
        // a new refresh instead of joining a finished one.
        if (m_pending == pending) {
            m_pending.reset();
        }
        emit pending->finished();
    } else if (!pending->done) {
        // The signal is not remembered, so it is awaited only while done is false; a wait begun
        // after it was emitted would not end.
        co_await qCoro(pending.get(), &detail::PendingRefresh::finished);
    }
    if (pending->error) {
        std::rethrow_exception(pending->error);
    }
    // co_return moves from what it is given; every waiter needs its own copy.
    std::optional<TokenPair> result = pending->result;
    co_return result;
}

// Gives nullopt when no tokens are stored or the server refused them, in the latter case after the
// matching hook has run. Other failures are thrown.
QCoro::Task<std::optional<TokenPair>> AuthInterceptor::refresh()
{
    const std::optional<TokenPair> stored = co_await m_store.readTokens();
    if (!stored) {
        co_return std::nullopt;
    }
    Json body = co_await m_reporter.collect();
    body["refresh_token"] = toStd(stored->refreshToken);
    body["install_id"] = toStd(co_await m_store.installId());

    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/terminal/refresh");
    request.body = std::move(body);
    request.skipAuth = true;

    // A catch block cannot hold a co_await, so the refusal is moved out here and its hook is
    // awaited after the handler.
    std::optional<RequestFailure> refused;
    try {
        const ApiResponse answer = co_await m_plain.send(request);
        if (!answer.body || !answer.body->is_object()) {
            throw RecordFormatException("The token refresh answer is not a JSON object");
        }
        TokenPair fresh = TokenPair::fromJson(*answer.body, m_clock);
        // Stored before it is returned, so that requests reading the tokens afresh get the new
        // pair too.
        co_await m_store.saveTokens(fresh);
        co_return fresh;
    } catch (RequestFailure& f) {
        const std::optional<QString> code = apiErrorCode(f);
        // Only a 401 or a 403 with a block code is a verdict on the terminal. A 500, or a 403 with
        // another code, is rethrown and runs no hook.
        if (f.status() != 401 && !(f.status() == 403 && isBlockCode(code))) {
            throw;
        }
        refused.emplace(std::move(f));
    }

    const std::optional<QString> code = apiErrorCode(*refused);
    if (refused->status() == 401) {
        co_await call(code == QLatin1String(kRevoked) ? m_callbacks.onRevoked : m_callbacks.onSessionExpired);
    } else if (m_callbacks.onBlocked) {
        // Only a 403 with a block code reaches this branch, so the code is present.
        co_await m_callbacks.onBlocked(*code);
    }
    co_return std::nullopt;
}

} // namespace pos
