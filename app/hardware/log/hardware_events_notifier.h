#pragma once

#include "core/db/app_db.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/log/hardware_log_filter_notifier.h"

#include <memory>
#include <vector>

namespace pos {

// The rows the device-log panel lists: the newest 300, only failures while
// the problems-only switch is on, again after every change of the table.
class HardwareEventsNotifier : public StateNotifier<AsyncState<std::vector<HardwareEventRow>>> {
    Q_OBJECT
public:
    HardwareEventsNotifier(std::shared_ptr<AppDb> db, std::shared_ptr<HardwareLogFilterNotifier> filter);

private:
    void follow();

    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLogFilterNotifier> m_filter;
    std::unique_ptr<DeviceLogStore::EventsWatch> m_watch;
};

// Released when no screen watches it.
extern const Provider<HardwareEventsNotifier> hardwareEventsProvider;

} // namespace pos
