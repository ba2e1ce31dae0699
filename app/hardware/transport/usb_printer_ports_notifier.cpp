/*
 * Publishes the USB printer listing as provider state: creating the provider starts a listing on a
 * worker, whose ports or error text then replace the state.
 */
#include "hardware/transport/usb_printer_ports_notifier.h"

#include "utils/work_pool.h"

#include <QPointer>

namespace pos {

const Provider<UsbPrinterPortsNotifier> usbPrinterPortsProvider{
    "usbPrinterPortsProvider",
    [](ProviderContainer&) {
        auto notifier = std::make_shared<UsbPrinterPortsNotifier>(platformUsbPrinterPorts());
        // Not awaited, so the provider is returned while the listing may still be running.
        notifier->reload();
        return notifier;
    },
    true,
};

UsbPrinterPortsNotifier::UsbPrinterPortsNotifier(std::shared_ptr<UsbPrinterPorts> ports) : m_ports(std::move(ports)) { }

QCoro::Task<void> UsbPrinterPortsNotifier::reload()
{
    // The notifier may be destroyed during the await, so each state change checks this pointer
    // first.
    QPointer<UsbPrinterPortsNotifier> self(this);
    const auto listing = [ports = m_ports] { return ports->list(); };
    try {
        std::vector<UsbPrinterPort> listed = co_await WorkPool::device().run(listing);
        if (self) {
            setState(state().withValue(std::move(listed)));
        }
    } catch (const std::exception& e) {
        if (self) {
            setState(state().withError(QString::fromStdString(e.what())));
        }
    }
}

} // namespace pos
