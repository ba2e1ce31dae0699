#include "platform/cups_print_service.h"

#include "platform/cups_connection.h"

#include <QPrinterInfo>
#include <cups/cups.h>

namespace pos {

CupsPrintService::CupsPrintService(QString server, int port) : m_server(std::move(server)), m_port(port) { }

std::vector<PrinterDevice> CupsPrintService::listPrinters() const
{
    std::vector<PrinterDevice> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
        // A printer in error is one the service says cannot print now.
        if (p.state() == QPrinter::Error) {
            continue;
        }
        PrinterDevice d;
        d.id = p.printerName();
        d.name = p.description().isEmpty() ? p.printerName() : p.description();
        d.isDefault = p.isDefault();
        out.push_back(d);
    }
    return out;
}

bool CupsPrintService::printPdf(
    const PrinterDevice& printer, const QByteArray& pdf, const QString& jobName, QSizeF pageSizeMm) const
{
    // The PDF's own page is the paper: a roll receipt is not scaled to A4.
    QString media;
    if (!pageSizeMm.isEmpty()) {
        media = QStringLiteral("custom_%1x%2mm_%1x%2mm").arg(qRound(pageSizeMm.width())).arg(qRound(pageSizeMm.height()));
    }
    CupsConnection c(m_server, m_port);
    c.submit(printer.id, jobName, CUPS_FORMAT_PDF, pdf, media);
    return true;
}

std::shared_ptr<PrintService> platformPrintService() { return std::make_shared<CupsPrintService>(); }

} // namespace pos
