#pragma once

// Request failures as the backend client raises them, for fakes to throw.

#include "core/api/request_failure.h"

#include <exception>

namespace pos::test {

// The backend answered with this HTTP status and no usable body.
inline std::exception_ptr answered(int status)
{
    ApiResponse response;
    response.status = status;
    return std::make_exception_ptr(
        RequestFailure(RequestFailure::Kind::BadResponse, ApiRequest{}, response, QStringLiteral("HTTP %1").arg(status)));
}

} // namespace pos::test
