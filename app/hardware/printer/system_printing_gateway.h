#pragma once

#include "hardware/printer/printing_gateway.h"
#include "platform/print_service.h"
#include "utils/clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace pos {

// The gateway over the platform's print service. Each call runs on a
// worker, so a slow print server never holds the till's screen, and fails
// at its limit, so a print server that stopped answering never holds a
// print job for good.
class SystemPrintingGateway final : public PrintingGateway {
public:
    struct Limits {
        std::chrono::milliseconds list{10000};
        std::chrono::milliseconds print{20000};
    };

    // The print dialog belongs to the screens: it lets the user pick a
    // printer for the job, or gives none when cancelled.
    using PrinterDialog = std::function<QCoro::Task<std::optional<PrinterDevice>>(QString jobName)>;

    SystemPrintingGateway(std::shared_ptr<PrintService> service, std::shared_ptr<const Clock> clock, PrinterDialog dialog = {});

    void setDialog(PrinterDialog dialog) { m_dialog = std::move(dialog); }

    QCoro::Task<bool> canListPrinters() override;
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override;
    QCoro::Task<bool> directPrint(PrinterDevice printer, QByteArray pdf, QPageLayout format, QString name) override;
    QCoro::Task<bool> showDialog(QByteArray pdf, QPageLayout format, QString name) override;

private:
    std::shared_ptr<PrintService> m_service;
    std::shared_ptr<const Clock> m_clock;
    PrinterDialog m_dialog;
    const Limits m_limits;
};

} // namespace pos
