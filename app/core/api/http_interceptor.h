#pragma once

#include "core/api/api_request.h"
#include "core/api/request_failure.h"

#include <QCoroTask>
#include <optional>

namespace pos {

// A hook in the HTTP client's chain, run on every request and every failure.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    // May change the request before it is sent.
    virtual QCoro::Task<ApiRequest> onRequest(ApiRequest request) { co_return request; }

    // Gives an answer that completes the call as if it had succeeded, or none
    // to pass the failure on. May throw another failure in its place. The
    // failure outlives the call; it is not copied, as it holds the answer.
    virtual QCoro::Task<std::optional<ApiResponse>> onError(const RequestFailure& failure)
    {
        Q_UNUSED(failure);
        co_return std::nullopt;
    }
};

} // namespace pos
