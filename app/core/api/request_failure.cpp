#include "core/api/request_failure.h"

namespace pos {

RequestFailure::RequestFailure(Kind kind, ApiRequest request, std::optional<ApiResponse> response, const QString& message) :
    std::runtime_error(message.toStdString()), m_kind(kind), m_request(std::move(request)), m_response(std::move(response))
{
}

std::optional<int> RequestFailure::status() const { return m_response ? std::optional(m_response->status) : std::nullopt; }

bool isDefiniteRefusal(const std::exception_ptr& failure)
{
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        const std::optional<int> status = f.status();
        return status && *status >= 400 && *status <= 499;
    } catch (...) {
        return false;
    }
}

} // namespace pos
