#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/usb_printer_ports.h"

namespace pos {

// USB printers of the USB printing class, found with SetupAPI and written
// through their device interface path (`\\?\usb#vid_...`).
class WindowsUsbPrinterPorts final : public UsbPrinterPorts {
public:
    std::vector<UsbPrinterPort> list() const override;
    void write(const UsbPrinterPort& port, const QByteArray& bytes) const override;
    QString listingName() const override { return QStringLiteral("SetupAPI"); }
};

} // namespace pos

#endif
