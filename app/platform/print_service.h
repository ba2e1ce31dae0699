#pragma once

#include "platform/printer_device.h"

#include <QByteArray>
#include <QSizeF>
#include <memory>
#include <vector>

namespace pos {

// The system print service, for documents that go through a printer
// driver. Calls block; callers run them on a worker.
class PrintService {
public:
    virtual ~PrintService() = default;

    virtual bool canListPrinters() const = 0;
    // The printers available now, in the service's order. May throw.
    virtual std::vector<PrinterDevice> listPrinters() const = 0;
    // Prints the PDF on the printer as a job called `jobName`, on paper of
    // `pageSizeMm` (none when empty). True when the service took the job;
    // throws PlatformCallException when it refused it.
    virtual bool printPdf(
        const PrinterDevice& printer, const QByteArray& pdf, const QString& jobName, QSizeF pageSizeMm) const = 0;
};

std::shared_ptr<PrintService> platformPrintService();

} // namespace pos
