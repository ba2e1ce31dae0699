#pragma once

#include "core/api/api_request.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace pos {

// A request to the backend that failed in the HTTP client: no connection, a
// time-out, or an answer outside 200 to 299 (which it then carries).
class RequestFailure : public std::runtime_error {
public:
    enum class Kind {
        ConnectionError,
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadResponse,
        BadCertificate,
        Cancel,
        Other,
    };

    // `nothingSent`: the connection was refused or the host not found, so
    // not a byte of the request left the till.
    RequestFailure(Kind kind, ApiRequest request, std::optional<ApiResponse> response, const QString& message,
        bool nothingSent = false);

    Kind kind() const { return m_kind; }
    const ApiRequest& request() const { return m_request; }
    const std::optional<ApiResponse>& response() const { return m_response; }
    // The answer's status, none when no answer came.
    std::optional<int> status() const;
    bool nothingSent() const { return m_nothingSent; }

private:
    Kind m_kind;
    bool m_nothingSent;
    ApiRequest m_request;
    std::optional<ApiResponse> m_response;
};

// True only when the write surely booked nothing: the backend answered a
// 4xx, other than 408, 409 (the same key still being worked on), 425 and 429,
// which say "not now" rather than "no"; or the connection was refused before
// anything was sent. No answer (connection lost, time-out, cancelled), a 5xx
// (the backend or a gateway may have failed after booking) and anything that
// is not a request failure (such as a success answer that could not be read)
// are not.
bool isDefiniteRefusal(const std::exception_ptr& failure);
// The request never left the till (a refused connection): whatever an
// earlier attempt did, this one did nothing.
bool wasNothingSent(const std::exception_ptr& failure);
// Whether a write's failure means the office booked nothing of it, so its
// inputs may change and its next try gets a new key. `sentBefore`: an
// earlier attempt (or one a crash cut short) may have gone out; then only
// the office's own refusal counts, as a refused connection now says nothing
// of what went then.
bool isWriteRefused(const std::exception_ptr& failure, bool sentBefore);

} // namespace pos
