#pragma once

// The printers of the till tests: a print service that is never asked, one
// scripted per test, and the USB receipt printer that records its bytes,
// put in a container as the till's receipt printer.

#include "hardware/log/hardware_log.h"
#include "hardware/printer/printing_gateway.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "support/recording_usb_ports.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace pos::test {

// A print service that is never asked: bills go to a direct printer, or
// nothing is printed.
class IdleGateway final : public PrintingGateway {
public:
    QCoro::Task<bool> canListPrinters() override { co_return false; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override { co_return false; }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override { co_return false; }
};

// The print service: one receipt printer; counts the jobs it was given.
class ScriptedGateway final : public PrintingGateway {
public:
    bool canList = true;
    std::optional<QString> directFails;
    bool dialogAnswer = true;
    int jobs = 0;
    int dialogs = 0;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        co_return std::vector<PrinterDevice>{{"POS-80", "pos80", true}};
    }
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override
    {
        if (directFails)
            throw std::runtime_error(directFails->toStdString());
        ++jobs;
        co_return true;
    }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override
    {
        ++dialogs;
        co_return dialogAnswer;
    }
};

// The container's receipt printer prints through `gateway` and writes its
// direct bytes to `usb`; it has no logo to load.
inline void useReceiptPrinter(ProviderContainer& container, std::shared_ptr<HardwareLog> log,
    std::shared_ptr<RecordingUsbPorts> usb, std::shared_ptr<PrintingGateway> gateway)
{
    container.overrideWith(
        receiptPrinterFactoryProvider, std::make_shared<ReceiptPrinterFactory>([gateway, log, usb](ReceiptPrinterSetup setup) {
            ReceiptPrinter::Devices devices;
            devices.usbPorts = usb;
            devices.logoLoader = [](QString, int) -> QCoro::Task<std::optional<MonoImage>> { co_return std::nullopt; };
            return std::make_shared<ReceiptPrinter>(std::move(setup), gateway, log, devices);
        }));
}

} // namespace pos::test
