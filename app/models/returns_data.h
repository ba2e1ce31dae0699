#pragma once

#include "models/return_counts.h"
#include "models/till_return.h"
#include "utils/json_fwd.h"

#include <QList>

namespace pos {

// One answer of the till returns list.
struct ReturnsData {
    QList<TillReturn> returns;
    ReturnCounts counts;

    // "returns" and "counts" are both required; one bad record refuses all.
    static ReturnsData fromJson(const Json& json);

    friend bool operator==(const ReturnsData&, const ReturnsData&) = default;
};

} // namespace pos
