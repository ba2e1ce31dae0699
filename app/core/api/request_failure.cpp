#include "core/api/request_failure.h"

namespace pos {

RequestFailure::RequestFailure(Kind kind, ApiRequest request, std::optional<ApiResponse> response, const QString& message) :
    std::runtime_error(message.toStdString()), m_kind(kind), m_request(std::move(request)), m_response(std::move(response))
{
}

std::optional<int> RequestFailure::status() const { return m_response ? std::optional(m_response->status) : std::nullopt; }

} // namespace pos
