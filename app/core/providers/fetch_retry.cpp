#include "core/providers/fetch_retry.h"

#include "utils/json.h"
#include "utils/record_format_exception.h"
#include "utils/user_facing_exception.h"

#include <algorithm>

namespace pos {

namespace {

constexpr std::chrono::milliseconds kFirstDelay{200};
constexpr std::chrono::milliseconds kLongestDelay{6400};
// Doubling from 200 ms reaches 6.4 s on the sixth retry and stays there.
constexpr int kRetries = 10;

} // namespace

std::optional<std::chrono::milliseconds> fetchRetryDelay(int retry)
{
    if (retry < 0 || retry >= kRetries) {
        return std::nullopt;
    }
    // Capped before shifting, so the product cannot overflow.
    const int doublings = std::min(retry, 5);
    return std::min(kFirstDelay * (1 << doublings), kLongestDelay);
}

bool isFormatFailure(const std::exception_ptr& failure)
{
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const RecordFormatException&) {
        return true;
    } catch (const Json::exception&) {
        // Reading a key of the wrong type out of the answer.
        return true;
    } catch (...) {
        return false;
    }
}

QString fetchFailureText(const std::exception_ptr& failure)
{
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const UserFacingException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

} // namespace pos
