#pragma once

#include "models/settings/device_info.h"

#include <QCoroTask>
#include <vector>

namespace pos {

// Lists the printers and scanners this till could use. Only reads: nothing
// is stored, printed or chosen.
class DeviceService {
public:
    virtual ~DeviceService() = default;
    // Printers first, then scanner candidates.
    virtual QCoro::Task<std::vector<DeviceInfo>> discover() = 0;
};

} // namespace pos
