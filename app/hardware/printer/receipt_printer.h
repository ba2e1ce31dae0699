#pragma once

#include "features/receipts/receipt_doc.h"
#include "hardware/log/hardware_log.h"
#include "hardware/printer/mono_image.h"
#include "hardware/printer/printing_gateway.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "hardware/transport/raw_transport.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class Clock;
class PrintSpooler;
class UsbPrinterPorts;

// Prints bills and kicks the cash drawer with one receipt printer setup:
// a PDF through the print service, or ESC/POS bytes through a queue, a USB
// device path or TCP. Every attempt leaves one device-log row; every
// failure reaches the caller as NoPrinterException or PrintFailedException.
class ReceiptPrinter {
public:
    using LogoLoader = std::function<QCoro::Task<std::optional<MonoImage>>(QString path, int maxWidth)>;

    // The OS seams the byte transports use; empty ones take the platform's.
    struct Devices {
        std::shared_ptr<PrintSpooler> spooler;
        std::shared_ptr<UsbPrinterPorts> usbPorts;
        LogoLoader logoLoader;
        // Measures the transports' time limits and must outlive them; none
        // takes the system clock.
        std::shared_ptr<const Clock> clock;
    };

    ReceiptPrinter(ReceiptPrinterSetup setup, std::shared_ptr<PrintingGateway> gateway, std::shared_ptr<HardwareLog> log,
        Devices devices = {});

    // True when printed or handed over; false when the print dialog was
    // closed. `copies` none takes the setup's; 1 to 3 are printed.
    QCoro::Task<bool> print(ReceiptDoc doc, QString action, std::optional<int> copies = std::nullopt, bool openDrawer = false);
    QCoro::Task<void> openDrawer();

    const ReceiptPrinterSetup& setup() const { return m_setup; }
    const RawTransport& transport() const { return *m_transport; }

    // ESC p on pin 2, then on pin 5.
    static QByteArray drawerKick();

private:
    QCoro::Task<bool> printOnce(ReceiptDoc doc, int copies, bool drawer);
    QCoro::Task<bool> printPdf(ReceiptDoc doc, int copies);

    ReceiptPrinterSetup m_setup;
    std::shared_ptr<PrintingGateway> m_gateway;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<RawTransport> m_transport;
    LogoLoader m_logoLoader;
};

} // namespace pos
