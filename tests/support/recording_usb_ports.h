#pragma once

#include "platform/usb_printer_ports.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace pos::test {

// One USB receipt printer at /dev/usb/lp0 that keeps every byte written to it.
class RecordingUsbPorts final : public UsbPrinterPorts {
public:
    mutable QByteArray written;

    std::vector<UsbPrinterPort> list() const override
    {
        return {UsbPrinterPort{QStringLiteral("/dev/usb/lp0"), QStringLiteral("POS-80, VID_0416 PID_5011")}};
    }
    void write(const UsbPrinterPort&, const QByteArray& bytes) const override { written += bytes; }
    QString listingName() const override { return QStringLiteral("test ports"); }
};

} // namespace pos::test
