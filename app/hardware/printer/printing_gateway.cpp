/*
 * Collects the print service's printers and turns a standard exception into an error text in the
 * result.
 */
#include "hardware/printer/printing_gateway.h"

#include <exception>

namespace pos {

QCoro::Task<PrinterStatus> printerStatus(PrintingGateway& gateway)
{
    PrinterStatus status;
    try {
        const bool listable = co_await gateway.canListPrinters();
        if (listable) {
            status.listed = true;
            status.printers = co_await gateway.listPrinters();
        }
    } catch (const std::exception& e) {
        // Listed with no printers makes hasPrinter() false; unlisted would count as having one.
        status.listed = true;
        status.printers.clear();
        status.error = QStringLiteral("The print service did not list printers: ") + QString::fromStdString(e.what());
    }
    co_return status;
}

} // namespace pos
