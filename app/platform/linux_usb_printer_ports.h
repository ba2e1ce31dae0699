#pragma once

#include "platform/usb_printer_ports.h"

#include <QString>

namespace pos {

// USB printers of the kernel's printer class: the nodes /dev/usb/lp*, with
// the vendor, product and name read from sysfs.
class LinuxUsbPrinterPorts final : public UsbPrinterPorts {
public:
    // Tests point both roots at a folder of their own.
    explicit LinuxUsbPrinterPorts(
        QString devRoot = QStringLiteral("/dev/usb"), QString sysRoot = QStringLiteral("/sys/class/usbmisc"));

    std::vector<UsbPrinterPort> list() const override;
    void write(const UsbPrinterPort& port, const QByteArray& bytes) const override;
    QString listingName() const override { return QStringLiteral("sysfs"); }

private:
    QString m_devRoot;
    QString m_sysRoot;
};

} // namespace pos
