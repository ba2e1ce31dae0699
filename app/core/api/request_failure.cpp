/*
 * Carries a failed request and sorts failures by whether the write may have been booked. The
 * sorting functions rethrow the stored exception to learn its type; a null pointer or a foreign
 * exception gives false, so callers treat the outcome as unknown.
 */
#include "core/api/request_failure.h"

namespace pos {

// An answer overrules `nothingSent`. That test reads `response` before it is moved from, because
// m_nothingSent is declared ahead of m_response.
RequestFailure::RequestFailure(
    Kind kind, ApiRequest request, std::optional<ApiResponse> response, const QString& message, bool nothingSent) :
    std::runtime_error(message.toStdString()),
    m_kind(kind),
    m_nothingSent(nothingSent && !response),
    m_request(std::move(request)),
    m_response(std::move(response))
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
        if (f.nothingSent()) {
            return true;
        }
        const std::optional<int> status = f.status();
        // A 404 passes on to the next check; a 302, a 503 or no status stops here.
        if (!status || *status < 400 || *status > 499) {
            return false;
        }
        return *status != 408 && *status != 409 && *status != 425 && *status != 429;
    } catch (...) {
        return false;
    }
}

bool wasNothingSent(const std::exception_ptr& failure)
{
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        return f.nothingSent();
    } catch (...) {
        return false;
    }
}

bool isWriteRefused(const std::exception_ptr& failure, bool sentBefore)
{
    // After an earlier attempt, a refused connection gives false, but a 422 answer still counts as
    // a refusal.
    if (sentBefore && wasNothingSent(failure)) {
        return false;
    }
    return isDefiniteRefusal(failure);
}

} // namespace pos
