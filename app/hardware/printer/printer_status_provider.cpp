/*
 * Supplies the label printer's status by asking whichever printer the notifier holds when a lookup
 * starts, and ties the status to that notifier so a rebuilt printer leads to a new lookup.
 */
#include "hardware/printer/printer_status_provider.h"

#include "core/providers/clock_provider.h"
#include "hardware/printer/label_printer_providers.h"

namespace pos {

namespace {

QCoro::Task<PrinterStatus> labelPrinterStatus(std::shared_ptr<LabelPrinterNotifier> printers)
{
    // The printer of now: the notifier may hand out a new one meanwhile.
    const std::shared_ptr<LoggedLabelPrinter> printer = printers->printer();
    // The local pointer keeps this printer alive until its answer arrives.
    QCoro::Task<PrinterStatus> asking = printer->status();
    PrinterStatus status = co_await std::move(asking);
    co_return status;
}

} // namespace

const Provider<PrinterStatusNotifier> printerStatusProvider{
    "printerStatusProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<LabelPrinterNotifier> printers = c.read(labelPrinterProvider);
        // Captures the notifier, not its printer, so no lookup asks an outdated one.
        auto read = [printers] { return labelPrinterStatus(printers); };
        auto notifier = std::make_shared<PrinterStatusNotifier>(*c.read(clockProvider), std::move(read));
        notifier->dependOn(printers.get());
        return notifier;
    },
    true,
};

} // namespace pos
