#pragma once

#include "hardware/transport/raw_transport.h"
#include "platform/usb_printer_ports.h"
#include "utils/clock.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace pos {

// Raw bytes straight to a USB printer, without a driver. The port is looked
// up again before every write, so a printer unplugged and plugged into
// another socket between two bills is found by its vendor and product.
class UsbPortTransport final : public RawTransport {
public:
    struct Limits {
        // A printer that stops taking data blocks the write in the driver;
        // the cashier hears of it at the limit.
        std::chrono::milliseconds listing{10000};
        std::chrono::milliseconds write{20000};
    };

    UsbPortTransport(QString path, std::shared_ptr<UsbPrinterPorts> ports) :
        UsbPortTransport(std::move(path), std::move(ports), Limits{}, SystemClock::instance())
    {
    }
    UsbPortTransport(QString path, std::shared_ptr<UsbPrinterPorts> ports, Limits limits, const Clock& clock);

    QCoro::Task<void> send(QByteArray bytes) override;
    // Whether the printer is among the ports listed now.
    QCoro::Task<bool> reachable() override;

    const QString& path() const { return m_path; }

    // The port for a stored path: the same path (any letter case), else the
    // first of the same vendor and product, else none.
    static std::optional<UsbPrinterPort> find(const std::vector<UsbPrinterPort>& ports, const QString& path);

private:
    QString m_path;
    std::shared_ptr<UsbPrinterPorts> m_ports;
    Limits m_limits;
    const Clock* m_clock;
};

} // namespace pos
