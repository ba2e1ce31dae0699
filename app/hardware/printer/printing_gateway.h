#pragma once

#include "platform/printer_device.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPageLayout>
#include <optional>
#include <vector>

namespace pos {

// What asking the print service for its printers gave.
struct PrinterStatus {
    // The service could list printers.
    bool listed = false;
    std::vector<PrinterDevice> printers;
    // Why listing failed.
    std::optional<QString> error;

    // A service that cannot list printers still offers its print dialog.
    bool hasPrinter() const { return !listed || !printers.empty(); }
};

// The one way to the system print service. Failures are passed on as they
// are; the printers turn them into NoPrinterException or
// PrintFailedException.
class PrintingGateway {
public:
    virtual ~PrintingGateway() = default;

    virtual QCoro::Task<bool> canListPrinters() = 0;
    virtual QCoro::Task<std::vector<PrinterDevice>> listPrinters() = 0;
    // Prints without a dialog; true when the service took the job.
    virtual QCoro::Task<bool> directPrint(PrinterDevice printer, QByteArray pdf, QPageLayout format, QString name) = 0;
    // The print dialog for the PDF; true when printed, false when cancelled.
    virtual QCoro::Task<bool> showDialog(QByteArray pdf, QPageLayout format, QString name) = 0;
};

// The printers for the settings' pickers; never fails.
QCoro::Task<PrinterStatus> printerStatus(PrintingGateway& gateway);

} // namespace pos
