#pragma once

#include "hardware/printer/label_job.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/printing_gateway.h"

#include <QCoroTask>

namespace pos {

// The one way the till prints barcode labels. Failures reach the caller as
// NoPrinterException or PrintFailedException only.
class LabelPrinter {
public:
    virtual ~LabelPrinter() = default;

    // The printers this label printer can reach.
    virtual QCoro::Task<PrinterStatus> status() = 0;
    // True when the labels were handed over; false when the print dialog
    // was cancelled.
    virtual QCoro::Task<bool> print(LabelJob job) = 0;

protected:
    // A job without a label would still feed a blank label or page.
    static void refuseEmpty(const LabelJob& job)
    {
        if (!job.hasLabels()) {
            throw PrintFailedException(QStringLiteral("There are no labels to print. Give at least one product 1 label or more."),
                job.lines.isEmpty() ? QStringLiteral("The job has no products.")
                                    : QStringLiteral("No product of the job has 1 label or more."));
        }
    }
};

} // namespace pos
