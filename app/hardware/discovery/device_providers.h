#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/discovery/device_service.h"

#include <memory>
#include <vector>

namespace pos {

// One discovery's result, kept until the provider is invalidated (the
// devices section's "Refresh"), which starts a new one.
class DevicesNotifier final : public StateNotifier<AsyncState<std::vector<DeviceInfo>>> {
    Q_OBJECT
public:
    explicit DevicesNotifier(std::shared_ptr<DeviceService> service);

    QCoro::Task<void> discover();

private:
    std::shared_ptr<DeviceService> m_service;
};

// Both live for the run once made; neither goes when unwatched.
extern const Provider<DeviceService> deviceServiceProvider;
extern const Provider<DevicesNotifier> devicesProvider;

// What the device log says when the scanners could not be listed.
QString scannerListFailedMessage();

} // namespace pos
