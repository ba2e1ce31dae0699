#pragma once

#include "hardware/printer/label_printer.h"

#include <memory>

namespace pos {

// Prints the label PDF through the print service: straight to the chosen
// (or picked) printer, or through the print dialog when the service cannot
// list its printers.
class SystemLabelPrinter final : public LabelPrinter {
public:
    SystemLabelPrinter(std::shared_ptr<PrintingGateway> gateway, QString printerId, QString printerName);

    QCoro::Task<PrinterStatus> status() override;
    QCoro::Task<bool> print(LabelJob job) override;

    const QString& printerId() const { return m_printerId; }

private:
    std::shared_ptr<PrintingGateway> m_gateway;
    QString m_printerId;
    QString m_printerName;
};

} // namespace pos
