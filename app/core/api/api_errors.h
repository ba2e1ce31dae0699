#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace pos {

// Readers of a failed backend call. Only a RequestFailure whose answer is a
// JSON object holding an "error" object has an error body; every other
// failure gives none and is no network failure unless it is one.

// The error body's "message".
std::optional<QString> apiErrorMessage(const std::exception& failure);
std::optional<QString> apiErrorMessage(const std::exception_ptr& failure);

// The error body's "reason", else its "code".
std::optional<QString> apiErrorCode(const std::exception& failure);
std::optional<QString> apiErrorCode(const std::exception_ptr& failure);

// No connection, or a connect, send or receive time-out.
bool isNetworkError(const std::exception& failure);
bool isNetworkError(const std::exception_ptr& failure);

} // namespace pos
