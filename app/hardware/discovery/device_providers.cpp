#include "hardware/discovery/device_providers.h"

#include "hardware/discovery/hardware_device_service.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/system_printers_notifier.h"

#include <QPointer>

namespace pos {

QString scannerListFailedMessage()
{
    return QStringLiteral("Could not list the scanners plugged into this computer. Scanning still works.");
}

const Provider<DeviceService> deviceServiceProvider{
    "deviceServiceProvider",
    [](ProviderContainer& c) -> std::shared_ptr<DeviceService> {
        // The log is asked for when a listing fails, not now: it is the one
        // of that moment.
        ProviderContainer* container = &c;
        auto queues = std::make_shared<SystemLabelPrinter>(c.read(printingGatewayProvider), QString(), QString());
        return std::make_shared<HardwareDeviceService>(c.read(scannerFinderProvider), queues, [container](const QString& error) {
            container->read(hardwareLogProvider)
                ->record(
                    HardwareDevice::scanner, hardware_action::list, HardwareOutcome::failed, scannerListFailedMessage(), error);
        });
    },
};

const Provider<DevicesNotifier> devicesProvider{
    "devicesProvider",
    [](ProviderContainer& c) {
        auto notifier = std::make_shared<DevicesNotifier>(c.read(deviceServiceProvider));
        notifier->discover();
        return notifier;
    },
};

DevicesNotifier::DevicesNotifier(std::shared_ptr<DeviceService> service) : m_service(std::move(service)) { }

QCoro::Task<void> DevicesNotifier::discover()
{
    QPointer<DevicesNotifier> self(this);
    const std::shared_ptr<DeviceService> service = m_service;
    try {
        QCoro::Task<std::vector<DeviceInfo>> listing = service->discover();
        std::vector<DeviceInfo> found = co_await std::move(listing);
        if (self) {
            setState(state().withValue(std::move(found)));
        }
    } catch (const std::exception& e) {
        if (self) {
            setState(state().withError(QString::fromUtf8(e.what())));
        }
    }
}

} // namespace pos
