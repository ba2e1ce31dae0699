#pragma once

// The printers of the till tests: a print service that is never asked, one
// scripted per test, and the USB receipt printer that records its bytes,
// put in a container as the till's receipt printer.

#include "hardware/log/hardware_log.h"
#include "hardware/printer/printing_gateway.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/system_printers_notifier.h"
#include "support/recording_usb_ports.h"

#include <QStringList>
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
    std::vector<PrinterDevice> printers{{"POS-80", "pos80", true}};
    std::optional<QString> directFails;
    bool dialogAnswer = true;
    int jobs = 0;
    int dialogs = 0;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        const std::vector<PrinterDevice> listed = printers;
        co_return listed;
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

// The print service as the label printer sees it: a listed label printer
// by default; each label job is sent, or fails, as the test says.
class LabelGateway final : public PrintingGateway {
public:
    bool canList = true;
    std::vector<PrinterDevice> printers{{"TSC TE244", "tsc", false}};
    bool dialogAnswer = true;
    // A direct print throws this; the next print goes through.
    std::optional<QString> failOnce;
    int jobs = 0;
    int dialogs = 0;
    QStringList names;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        const std::vector<PrinterDevice> listed = printers;
        co_return listed;
    }
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString name) override
    {
        if (failOnce) {
            const std::string reason = failOnce->toStdString();
            failOnce.reset();
            throw std::runtime_error(reason);
        }
        ++jobs;
        names << name;
        co_return true;
    }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString name) override
    {
        ++dialogs;
        if (dialogAnswer) {
            ++jobs;
            names << name;
        }
        co_return dialogAnswer;
    }
};

// The container's label printer prints through `gateway`.
inline void useLabelGateway(ProviderContainer& container, std::shared_ptr<PrintingGateway> gateway)
{
    container.overrideWith(printingGatewayProvider, std::move(gateway));
}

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
