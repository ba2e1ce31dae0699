#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "platform/usb_printer_ports.h"

#include <QCoroTask>
#include <memory>
#include <vector>

namespace pos {

// The USB printers present, for the USB printer picker. Listed when made;
// the picker invalidates the provider to list again.
class UsbPrinterPortsNotifier : public StateNotifier<AsyncState<std::vector<UsbPrinterPort>>> {
    Q_OBJECT
public:
    explicit UsbPrinterPortsNotifier(std::shared_ptr<UsbPrinterPorts> ports);

    QCoro::Task<void> reload();

private:
    std::shared_ptr<UsbPrinterPorts> m_ports;
};

extern const Provider<UsbPrinterPortsNotifier> usbPrinterPortsProvider;

} // namespace pos
