#pragma once

#include "utils/json.h"

#include <QCoroTask>

namespace pos {

// Gives the device report: the till's program and PC, sent with pairing,
// token refresh and heartbeat. Never fails.
class DeviceReporter {
public:
    virtual ~DeviceReporter() = default;
    virtual QCoro::Task<Json> collect() = 0;
};

} // namespace pos
