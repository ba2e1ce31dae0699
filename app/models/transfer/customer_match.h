#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// The first customer the backend found for a phone number.
struct CustomerMatch {
    QString name;
    qint64 totalOrders = 0;
    qint64 storeCreditMinor = 0;

    static CustomerMatch fromJson(const Json& json);
};

} // namespace pos
