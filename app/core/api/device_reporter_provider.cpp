/*
 * Binds the DeviceReporter interface to PlatformDeviceReporter; the factory needs nothing else
 * from the container.
 */
#include "core/api/device_reporter_provider.h"

#include "core/api/platform_device_reporter.h"

namespace pos {

const Provider<DeviceReporter> deviceReporterProvider{
    "deviceReporterProvider",
    [](ProviderContainer&) -> std::shared_ptr<DeviceReporter> { return std::make_shared<PlatformDeviceReporter>(); },
};

} // namespace pos
