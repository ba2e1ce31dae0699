#pragma once

#include "utils/json_fwd.h"

#include <QtGlobal>

namespace pos {

// How many till returns and exchanges the server counts for a list request.
struct ReturnCounts {
    qint64 returns = 0;
    qint64 exchanges = 0;

    static ReturnCounts fromJson(const Json& json);

    friend bool operator==(const ReturnCounts&, const ReturnCounts&) = default;
};

} // namespace pos
