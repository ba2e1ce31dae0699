#pragma once

#include "core/api/auth_callbacks.h"
#include "core/api/http_interceptor.h"
#include "models/transfer/token_pair.h"

#include <QObject>
#include <exception>
#include <memory>
#include <optional>

namespace pos {

class Clock;
class DeviceReporter;
class HttpClient;
class SecureStore;

namespace detail {

// The running token refresh that every request answered 401 meanwhile waits
// for.
class PendingRefresh : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::optional<TokenPair> result;
    std::exception_ptr error;

signals:
    void finished();
};

} // namespace detail

// Puts the bearer token on requests, reports the backend's verdicts on the
// terminal, and after a 401 refreshes the tokens once for all requests that
// failed meanwhile and sends each of them once more.
class AuthInterceptor final : public HttpInterceptor {
public:
    static constexpr auto kRevoked = "terminal_revoked";
    static constexpr auto kBranchInactive = "branch_inactive";
    static constexpr auto kTenantInactive = "tenant_inactive";

    AuthInterceptor(SecureStore& store, HttpClient& plain, DeviceReporter& reporter, AuthCallbacks callbacks, const Clock& clock);

    QCoro::Task<ApiRequest> onRequest(ApiRequest request) override;
    QCoro::Task<std::optional<ApiResponse>> onError(const RequestFailure& failure) override;

    // Whether a refresh is running now.
    bool refreshing() const { return m_pending != nullptr; }

private:
    QCoro::Task<std::optional<TokenPair>> sharedRefresh();
    QCoro::Task<std::optional<TokenPair>> refresh();
    QCoro::Task<void> call(const std::function<QCoro::Task<void>()>& hook);

    SecureStore& m_store;
    HttpClient& m_plain;
    DeviceReporter& m_reporter;
    AuthCallbacks m_callbacks;
    const Clock& m_clock;
    std::shared_ptr<detail::PendingRefresh> m_pending;
};

} // namespace pos
