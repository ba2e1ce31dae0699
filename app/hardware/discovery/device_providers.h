#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/discovery/device_service.h"

#include <memory>
#include <vector>

namespace pos {

// One discovery's result, kept until the devices section's "Refresh"
// lists again. One listing at a time: a refresh while one runs waits for
// it instead of starting another beside it.
class DevicesNotifier final : public StateNotifier<AsyncState<std::vector<DeviceInfo>>> {
    Q_OBJECT
public:
    explicit DevicesNotifier(std::shared_ptr<DeviceService> service);

    // Lists the devices, keeping the last list while it runs.
    QCoro::Task<void> discover();
    // Lists again, or waits for the listing running now.
    QCoro::Task<void> refresh();
    bool isDiscovering() const { return m_discovering; }

signals:
    void discovered();

private:
    std::shared_ptr<DeviceService> m_service;
    bool m_discovering = false;
};

// Both live for the run once made; neither goes when unwatched.
extern const Provider<DeviceService> deviceServiceProvider;
extern const Provider<DevicesNotifier> devicesProvider;

// What the device log says when the scanners could not be listed.
QString scannerListFailedMessage();

} // namespace pos
