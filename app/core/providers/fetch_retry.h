#pragma once

#include <QString>
#include <chrono>
#include <exception>
#include <optional>

namespace pos {

// How long a failed server read waits before try `retry` (0 for the first
// retry): 200 ms doubling up to 6.4 s, ten retries in all; none after that.
std::optional<std::chrono::milliseconds> fetchRetryDelay(int retry);

// An answer of the wrong shape: asking again gets the same answer, so it is
// not retried.
bool isFormatFailure(const std::exception_ptr& failure);

// The failure's own sentence when it carries one, else its technical text.
QString fetchFailureText(const std::exception_ptr& failure);

} // namespace pos
