/*
 * Reads what a failed backend call says about itself. The readers that take an exception first
 * find the answer's "error" object and pick text out of it, or look at the failure's kind. The
 * exception_ptr overloads rethrow the pointer to reach the exception and pass it to those same
 * readers, so both forms give the same result.
 */
#include "core/api/api_errors.h"

#include "utils/json.h"
#include "core/api/request_failure.h"

namespace pos {

namespace {

// The pointer leads into the answer the failure holds, so it must not be used after the failure is
// gone.
const Json* errorBody(const std::exception& failure)
{
    const auto* request = dynamic_cast<const RequestFailure*>(&failure);
    if (!request || !request->response() || !request->response()->body) {
        return nullptr;
    }
    const Json& body = *request->response()->body;
    if (!body.is_object()) {
        return nullptr;
    }
    const auto error = body.find("error");
    if (error == body.end() || !error->is_object()) {
        return nullptr;
    }
    return &*error;
}

// The server sends text; any other value counts as absent.
std::optional<QString> textAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return toQt(it->get<std::string>());
}

// A null pointer and a thrown value that is not a std::exception both give the empty value of the
// reader's result type: nullopt for the texts, false for isNetworkError.
template <typename F>
auto withException(const std::exception_ptr& failure, F read) -> decltype(read(std::declval<std::exception>()))
{
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return read(e);
    } catch (...) {
        return {};
    }
}

} // namespace

std::optional<QString> apiErrorMessage(const std::exception& failure)
{
    const Json* error = errorBody(failure);
    return error ? textAt(*error, "message") : std::nullopt;
}

std::optional<QString> apiErrorCode(const std::exception& failure)
{
    const Json* error = errorBody(failure);
    if (!error) {
        return std::nullopt;
    }
    // A "reason" that is missing or not text falls through to "code": with reason
    // "branch_inactive" and code "forbidden" the result is "branch_inactive".
    if (auto reason = textAt(*error, "reason")) {
        return reason;
    }
    return textAt(*error, "code");
}

bool isNetworkError(const std::exception& failure)
{
    const auto* request = dynamic_cast<const RequestFailure*>(&failure);
    if (!request) {
        return false;
    }
    switch (request->kind()) {
    case RequestFailure::Kind::ConnectionError:
    case RequestFailure::Kind::ConnectTimeout:
    case RequestFailure::Kind::SendTimeout:
    case RequestFailure::Kind::ReceiveTimeout:
        return true;
    // An error status is an answer from the server, so it does not count as a network failure.
    default:
        return false;
    }
}

std::optional<QString> apiErrorMessage(const std::exception_ptr& failure)
{
    return withException(failure, [](const std::exception& e) { return apiErrorMessage(e); });
}

std::optional<QString> apiErrorCode(const std::exception_ptr& failure)
{
    return withException(failure, [](const std::exception& e) { return apiErrorCode(e); });
}

bool isNetworkError(const std::exception_ptr& failure)
{
    return withException(failure, [](const std::exception& e) { return isNetworkError(e); });
}

} // namespace pos
