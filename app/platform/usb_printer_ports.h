#pragma once

#include "platform/usb_printer_port.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace pos {

// The USB printers attached to this PC, written to without a driver.
// Calls block; callers run each on a worker of its own.
class UsbPrinterPorts {
public:
    virtual ~UsbPrinterPorts() = default;

    // In the order the OS numbers them. Throws PlatformCallException when
    // the devices cannot be looked at.
    virtual std::vector<UsbPrinterPort> list() const = 0;
    // Writes every byte to the port's device. Throws PlatformCallException.
    virtual void write(const UsbPrinterPort& port, const QByteArray& bytes) const = 0;
    // Names the way the ports are found, for the log ("sysfs", "SetupAPI").
    virtual QString listingName() const = 0;
};

std::shared_ptr<UsbPrinterPorts> platformUsbPrinterPorts();

} // namespace pos
