/*
 * Prints labels as a PDF through the print service. print() asks status() for the printers,
 * settles on one, builds the PDF and sends it, or opens the print dialog when the service cannot
 * list printers. The printer is settled before the PDF is built, so a missing one is reported
 * without that work.
 */
#include "hardware/printer/label_printer_system.h"

#include "hardware/printer/label_pdf.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/printer_choice.h"

#include <QStringList>

namespace pos {

namespace {

QString quotedLabelPrinter(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

SystemLabelPrinter::SystemLabelPrinter(std::shared_ptr<PrintingGateway> gateway, QString printerId, QString printerName) :
    m_gateway(std::move(gateway)), m_printerId(std::move(printerId)), m_printerName(std::move(printerName))
{
}

QCoro::Task<PrinterStatus> SystemLabelPrinter::status()
{
    const std::shared_ptr<PrintingGateway> gateway = m_gateway;
    PrinterStatus status;
    try {
        QCoro::Task<bool> asking = gateway->canListPrinters();
        status.listed = co_await std::move(asking);
        if (status.listed) {
            QCoro::Task<std::vector<PrinterDevice>> listing = gateway->listPrinters();
            status.printers = co_await std::move(listing);
        }
    } catch (const std::exception& e) {
        // A failed query counts as a list with no printers. Left false, listed would mean a
        // service that cannot list, the case print() answers with the dialog.
        status.listed = true;
        status.printers.clear();
        status.error = QStringLiteral("The print service did not list printers: ") + QString::fromUtf8(e.what());
    }
    co_return status;
}

QCoro::Task<bool> SystemLabelPrinter::print(LabelJob job)
{
    refuseEmpty(job);
    // Copies of what outlives an await.
    const std::shared_ptr<PrintingGateway> gateway = m_gateway;
    const QString printerId = m_printerId;
    const QString printerName = m_printerName;

    QCoro::Task<PrinterStatus> asking = status();
    const PrinterStatus found = co_await std::move(asking);
    if (!found.hasPrinter()) {
        throw NoPrinterException(QStringLiteral("No printer is connected to this device."),
            found.error.value_or(QStringLiteral("The print service lists no printers.")));
    }
    // Stays empty when the service cannot list printers, which selects the dialog further down.
    std::optional<PrinterDevice> printer;
    if (found.listed) {
        printer = pickLabelPrinter(found.printers, printerId);
        // With no id set, nothing was left after file and fax printers were passed over; with one
        // set, that id is not in the list. The detail names what was listed, for either case.
        if (!printer) {
            QStringList names;
            for (const PrinterDevice& p : found.printers) {
                names << quotedLabelPrinter(p.name);
            }
            throw NoPrinterException(printerId.isEmpty()
                    ? QStringLiteral("No printer is connected to this device.")
                    : QStringLiteral("The label printer ") + quotedLabelPrinter(printerName.isEmpty() ? printerId : printerName)
                        + QStringLiteral(" is not connected. Switch it on and check the cable, or pick another printer."),
                QStringLiteral("Printers listed: ") + names.join(QStringLiteral(", ")));
        }
    }

    // The name and the page format are taken from the job here because the next step moves it
    // away.
    const QString name = labelJobName(job);
    const QPageLayout format = labelPageFormat(job.size);
    QCoro::Task<QByteArray> building = buildLabelPdf(std::move(job));
    const QByteArray pdf = co_await std::move(building);

    try {
        if (printer) {
            QCoro::Task<bool> sending = gateway->directPrint(*printer, pdf, format, name);
            const bool sent = co_await std::move(sending);
            // A false from the service is passed to the caller as it is; only an exception becomes
            // a PrintFailedException.
            co_return sent;
        }
        QCoro::Task<bool> dialog = gateway->showDialog(pdf, format, name);
        const bool printed = co_await std::move(dialog);
        co_return printed;
    } catch (const std::exception& e) {
        throw PrintFailedException(QStringLiteral("The printer did not accept the labels."),
            QStringLiteral("PDF to ") + quotedLabelPrinter(printer ? printer->name : QStringLiteral("print dialog"))
                + QStringLiteral(" through the print service: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace pos
