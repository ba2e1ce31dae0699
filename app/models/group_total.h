#pragma once

#include "utils/json_fwd.h"

#include <QtGlobal>

namespace pos {

// Orders and their amount in one status group of the sales history.
struct GroupTotal {
    qint64 orders = 0;
    qint64 amountMinor = 0;

    static GroupTotal fromJson(const Json& json);

    friend bool operator==(const GroupTotal&, const GroupTotal&) = default;
};

} // namespace pos
