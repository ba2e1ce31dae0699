/*
 * Builds the shared device service and the notifier that holds its last listing. The first read of
 * the notifier's provider starts a discovery at once, and refresh() goes through the same
 * discover(). A listing runs from the service through one await and ends in a single state change
 * followed by the discovered signal, which callers that arrived meanwhile wait for. The service
 * reports a scanner failure to the device log on its own, beside the returned list.
 */
#include "hardware/discovery/device_providers.h"

#include "hardware/discovery/hardware_device_service.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/system_printers_notifier.h"

#include <QCoroSignal>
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
        // Made only so the service can ask it for the queue listing; status() is the one call made
        // on it there.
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
        // The task is not awaited: the notifier is handed out while the listing runs, and the
        // result arrives through its state.
        notifier->discover();
        return notifier;
    },
};

DevicesNotifier::DevicesNotifier(std::shared_ptr<DeviceService> service) : m_service(std::move(service)) { }

QCoro::Task<void> DevicesNotifier::discover()
{
    // The notifier may be destroyed while the listing is awaited; this pointer then turns null and
    // the members are left alone.
    QPointer<DevicesNotifier> self(this);
    if (m_discovering) {
        co_await qCoro(this, &DevicesNotifier::discovered);
        co_return;
    }
    m_discovering = true;
    // A state that is still loading stays so; one with an answer is marked as refreshing.
    if (!state().isLoading()) {
        setState(state().withRefreshing(true));
    }
    // Held by the coroutine itself, so the service outlives the listing even if the notifier goes.
    const std::shared_ptr<DeviceService> service = m_service;
    std::optional<std::vector<DeviceInfo>> found;
    QString failure;
    try {
        QCoro::Task<std::vector<DeviceInfo>> listing = service->discover();
        found = co_await std::move(listing);
    } catch (const std::exception& e) {
        // The failure text is kept until the flag is cleared, so a listing that throws also ends
        // the run and wakes the waiters.
        failure = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    // Cleared before the state change and the signal, so a listener that calls discover() from
    // either starts a new listing instead of waiting for one that is over.
    m_discovering = false;
    // A failed listing shows as nothing found, not as the list before it.
    setState(found ? state().withValue(std::move(*found)) : AsyncState<std::vector<DeviceInfo>>{}.withError(failure));
    emit discovered();
}

QCoro::Task<void> DevicesNotifier::refresh()
{
    QCoro::Task<void> listing = discover();
    co_await std::move(listing);
}

} // namespace pos
