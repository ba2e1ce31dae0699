#pragma once

#include "hardware/printer/printing_gateway.h"
#include "platform/print_service.h"

#include <functional>
#include <memory>

namespace pos {

// The gateway over the platform's print service. Each call runs on a
// worker, so a slow print server never holds the till's screen.
class SystemPrintingGateway final : public PrintingGateway {
public:
    // The print dialog belongs to the screens: it lets the user pick a
    // printer for the job, or gives none when cancelled.
    using PrinterDialog = std::function<QCoro::Task<std::optional<PrinterDevice>>(QString jobName)>;

    explicit SystemPrintingGateway(std::shared_ptr<PrintService> service, PrinterDialog dialog = {});

    void setDialog(PrinterDialog dialog) { m_dialog = std::move(dialog); }

    QCoro::Task<bool> canListPrinters() override;
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override;
    QCoro::Task<bool> directPrint(PrinterDevice printer, QByteArray pdf, QPageLayout format, QString name) override;
    QCoro::Task<bool> showDialog(QByteArray pdf, QPageLayout format, QString name) override;

private:
    std::shared_ptr<PrintService> m_service;
    PrinterDialog m_dialog;
};

} // namespace pos
