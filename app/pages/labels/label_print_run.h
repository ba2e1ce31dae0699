#pragma once

#include "features/labels/label_cart_line.h"
#include "hardware/printer/label_job.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class LabelCartNotifier;
class LabelPrinter;
class LabelReportsNotifier;
class LabelRequestsNotifier;

// What one print run of the labels page works with; nothing of the page
// itself, which may close while the labels print.
struct LabelPrintRun {
    std::shared_ptr<LabelPrinter> printer;
    std::shared_ptr<LabelCartNotifier> cart;
    std::shared_ptr<LabelReportsNotifier> reports;
    std::shared_ptr<LabelRequestsNotifier> requests;
    // The signed-in cashier when the labels are reported; empty for nobody.
    std::function<QString()> cashierId;
    // After a failure: true to print the same job again.
    std::function<QCoro::Task<bool>(QString message, QString detail, bool noPrinter)> askToRetry;
};

// Prints the job of the printed lines until it is sent, cancelled or given
// up; once sent, the lines leave the list and the request lines are
// reported. The sentence for the cashier when the labels were sent.
QCoro::Task<std::optional<QString>> runLabelPrint(LabelPrintRun run, LabelJob job, QList<LabelCartLine> printed);

// Tells the backend what was printed for label requests; false when some
// report waits for the connection.
QCoro::Task<bool> reportPrintedLabels(std::shared_ptr<LabelReportsNotifier> reports,
    std::shared_ptr<LabelRequestsNotifier> requests, QString cashierId, QList<LabelCartLine> printed);

} // namespace pos
