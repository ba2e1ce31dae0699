#pragma once

#include "hardware/printer/label_printer.h"
#include "hardware/printer/label_printer_setup.h"
#include "hardware/transport/raw_transport.h"

#include <memory>

namespace pos {

class Clock;
class PrintSpooler;

// Sends each job in the printer's own language over TCP or as a raw job of
// a print queue.
class RawLabelPrinter final : public LabelPrinter {
public:
    RawLabelPrinter(LabelPrinterSetup setup, std::shared_ptr<RawTransport> transport);

    // A queue setup gets the queue transport (through `spooler`, the
    // platform's when empty); any other gets TCP to host and port. Either
    // measures its limits on `clock`.
    static std::shared_ptr<RawTransport> transportFor(
        const LabelPrinterSetup& setup, const Clock& clock, std::shared_ptr<PrintSpooler> spooler = {});

    QCoro::Task<PrinterStatus> status() override;
    QCoro::Task<bool> print(LabelJob job) override;

    // The printer as the status lists it.
    PrinterDevice device() const;
    const LabelPrinterSetup& setup() const { return m_setup; }
    const RawTransport& transport() const { return *m_transport; }

private:
    LabelPrinterSetup m_setup;
    std::shared_ptr<RawTransport> m_transport;
};

} // namespace pos
