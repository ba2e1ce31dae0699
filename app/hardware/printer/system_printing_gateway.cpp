/*
 * Connects the printing gateway to the platform's print service. Listing and printing run on the
 * device work pool under a time limit measured by the given clock, and the dialog path picks a
 * printer first, then goes through directPrint.
 */
#include "hardware/printer/system_printing_gateway.h"

#include "utils/work_pool.h"

#include <stdexcept>

namespace pos {

SystemPrintingGateway::SystemPrintingGateway(
    std::shared_ptr<PrintService> service, std::shared_ptr<const Clock> clock, PrinterDialog dialog) :
    m_service(std::move(service)), m_clock(std::move(clock)), m_dialog(std::move(dialog))
{
}

QCoro::Task<bool> SystemPrintingGateway::canListPrinters() { co_return m_service->canListPrinters(); }

QCoro::Task<std::vector<PrinterDevice>> SystemPrintingGateway::listPrinters()
{
    // Held here: the gateway may go while the call hangs.
    const std::shared_ptr<const Clock> clock = m_clock;
    // The job holds its own share of the service, so it does not depend on the gateway still being
    // there.
    const auto listing = [service = m_service] { return service->listPrinters(); };
    std::vector<PrinterDevice> printers = co_await WorkPool::device().runWithin(listing, *clock, m_limits.list);
    co_return printers;
}

QCoro::Task<bool> SystemPrintingGateway::directPrint(PrinterDevice printer, QByteArray pdf, QPageLayout format, QString name)
{
    // An invalid layout is passed on as an invalid size, not as some assumed paper.
    const QSizeF size = format.isValid() ? format.pageSize().size(QPageSize::Millimeter) : QSizeF();
    const std::shared_ptr<const Clock> clock = m_clock;
    const auto job = [service = m_service, printer, pdf, name, size] { return service->printPdf(printer, pdf, name, size); };
    const bool sent = co_await WorkPool::device().runWithin(job, *clock, m_limits.print);
    co_return sent;
}

QCoro::Task<bool> SystemPrintingGateway::showDialog(QByteArray pdf, QPageLayout format, QString name)
{
    if (!m_dialog) {
        throw std::runtime_error("No print dialog is available on this till");
    }
    const std::optional<PrinterDevice> chosen = co_await m_dialog(name);
    if (!chosen) {
        co_return false;
    }
    // The print limit starts only here, so the user may take any time to choose.
    const bool sent = co_await directPrint(*chosen, pdf, format, name);
    co_return sent;
}

} // namespace pos
