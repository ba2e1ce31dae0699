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

    RequestFailure(Kind kind, ApiRequest request, std::optional<ApiResponse> response, const QString& message);

    Kind kind() const { return m_kind; }
    const ApiRequest& request() const { return m_request; }
    const std::optional<ApiResponse>& response() const { return m_response; }
    // The answer's status, none when no answer came.
    std::optional<int> status() const;

private:
    Kind m_kind;
    ApiRequest m_request;
    std::optional<ApiResponse> m_response;
};

// True only for a request the backend answered with a 4xx status: it read
// the request and refused it. No answer (connection lost, time-out,
// cancelled), a 5xx (the backend or a gateway may have failed after booking)
// and anything that is not a request failure (such as a success answer that
// could not be read) are not.
bool isDefiniteRefusal(const std::exception_ptr& failure);

} // namespace pos
