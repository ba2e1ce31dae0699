/*
 * Prints a label job, offers a retry after a failure and tidies up after success. Once the labels
 * are sent, their lines leave the cart and reportPrintedLabels() sends one report per request.
 * Both coroutines take their arguments by value, because references could dangle while they are
 * suspended.
 */
#include "pages/labels/label_print_run.h"

#include "features/labels/label_cart_notifier.h"
#include "features/labels/label_reports_notifier.h"
#include "features/labels/label_requests.h"
#include "hardware/printer/label_printer.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "pages/labels/label_page_rules.h"

namespace pos {

QCoro::Task<bool> reportPrintedLabels(std::shared_ptr<LabelReportsNotifier> reports,
    std::shared_ptr<LabelRequestsNotifier> requests, QString cashierId, QList<LabelCartLine> printed)
{
    const auto groups = labelpage::reportsOf(printed);
    // Nothing to report counts as reported, so the cashier's sentence gets no offline suffix.
    if (cashierId.isEmpty() || groups.isEmpty()) {
        co_return true;
    }
    bool all = true;
    for (const auto& group : groups) {
        QCoro::Task<bool> sending = reports->report(LabelReport::make(group.first, cashierId, group.second));
        const bool done = co_await std::move(sending);
        // One false result makes the whole false, but the remaining groups are still reported.
        all = all && done;
    }
    requests->refresh();
    co_return all;
}

QCoro::Task<std::optional<QString>> runLabelPrint(LabelPrintRun run, LabelJob job, QList<LabelCartLine> printed)
{
    for (;;) {
        // Empty after a failure, false when cancelled. The retry question waits until after the
        // handlers, since co_await is not allowed inside a catch block.
        std::optional<bool> sent;
        std::optional<QString> message;
        QString detail;
        bool noPrinter = false;
        try {
            QCoro::Task<bool> printing = run.printer->print(job);
            sent = co_await std::move(printing);
        } catch (const NoPrinterException& e) {
            message = e.message();
            detail = e.detail();
            noPrinter = true;
        } catch (const PrintFailedException& e) {
            message = e.message();
            detail = e.detail();
        }
        if (sent) {
            if (!*sent) {
                co_return std::nullopt;
            }
            // Done before the reports are awaited, so printed lines do not linger in the list
            // meanwhile.
            for (const LabelCartLine& line : printed) {
                run.cart->remove(line.key());
            }
            const QString cashier = run.cashierId ? run.cashierId() : QString();
            QCoro::Task<bool> reporting = reportPrintedLabels(run.reports, run.requests, cashier, printed);
            const bool reported = co_await std::move(reporting);
            std::optional<QString> done = labelpage::sentMessage(job, reported);
            co_return done;
        }
        QCoro::Task<bool> asking = run.askToRetry(*message, detail, noPrinter);
        const bool again = co_await std::move(asking);
        if (!again) {
            co_return std::nullopt;
        }
    }
}

} // namespace pos
