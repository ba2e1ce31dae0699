#pragma once

#include "hardware/log/hardware_log.h"
#include "hardware/printer/label_printer.h"
#include "hardware/printer/label_printer_setup.h"

#include <memory>

namespace pos {

// Leaves one device-log row for every print of the printer it wraps, and
// turns any failure that is not a printer exception into
// PrintFailedException.
class LoggedLabelPrinter final : public LabelPrinter {
public:
    LoggedLabelPrinter(
        std::shared_ptr<LabelPrinter> inner, std::shared_ptr<HardwareLog> log, LabelPrinterSetup setup, QString action);

    QCoro::Task<PrinterStatus> status() override;
    QCoro::Task<bool> print(LabelJob job) override;

    const LabelPrinterSetup& setup() const { return m_setup; }
    const LabelPrinter& inner() const { return *m_inner; }

    // "1 label", "12 labels for 3 products".
    static QString summary(const LabelJob& job);

private:
    std::shared_ptr<LabelPrinter> m_inner;
    std::shared_ptr<HardwareLog> m_log;
    LabelPrinterSetup m_setup;
    QString m_action;
};

} // namespace pos
