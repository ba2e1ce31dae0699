#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// The credit state of a business account as the backend sees it.
struct AccountCredit {
    qint64 outstandingMinor = 0;
    std::optional<qint64> availableMinor;
    // Present when the account may not take more credit.
    std::optional<QString> blockedReason;

    static AccountCredit fromJson(const Json& json);
};

} // namespace pos
