/*
 * Wraps another label printer and records how each print ended. print() describes the job first,
 * hands it to the inner printer, then logs it as ok, cancelled or failed; failures are thrown on
 * after they are logged. status() passes straight through and leaves no row.
 */
#include "hardware/printer/label_printer_logged.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"

#include <QStringList>

namespace pos {

namespace {

// The technical half of a log row: the setup, the label size, then each line as barcode and
// copies, such as "8901234567890 x3".
QString jobDetail(const LabelJob& job, const LabelPrinterSetup& setup)
{
    QStringList lines;
    for (const LabelLine& l : job.lines) {
        lines << l.barcode + QStringLiteral(" x") + QString::number(l.copies);
    }
    return QStringLiteral("Setup: ") + setup.technical() + QStringLiteral("\nLabels: ") + job.size.label() + QStringLiteral(", ")
        + lines.join(QStringLiteral(", "));
}

// An empty first part adds no blank line at the top.
QString joined(const QString& first, const QString& second)
{
    return first.isEmpty() ? second : first + QLatin1Char('\n') + second;
}

} // namespace

LoggedLabelPrinter::LoggedLabelPrinter(
    std::shared_ptr<LabelPrinter> inner, std::shared_ptr<HardwareLog> log, LabelPrinterSetup setup, QString action) :
    m_inner(std::move(inner)), m_log(std::move(log)), m_setup(std::move(setup)), m_action(std::move(action))
{
}

QString LoggedLabelPrinter::summary(const LabelJob& job)
{
    // The product count is left out for exactly one line; a job without lines reads "0 labels for
    // 0 products".
    const int copies = job.copies();
    QString out = QString::number(copies) + (copies == 1 ? QStringLiteral(" label") : QStringLiteral(" labels"));
    if (job.lines.size() != 1) {
        out += QStringLiteral(" for ") + QString::number(job.lines.size()) + QStringLiteral(" products");
    }
    return out;
}

QCoro::Task<PrinterStatus> LoggedLabelPrinter::status()
{
    // The local pointer keeps the inner printer alive while this coroutine is suspended, even if
    // the wrapper is destroyed meanwhile.
    const std::shared_ptr<LabelPrinter> inner = m_inner;
    QCoro::Task<PrinterStatus> asking = inner->status();
    const PrinterStatus status = co_await std::move(asking);
    co_return status;
}

QCoro::Task<bool> LoggedLabelPrinter::print(LabelJob job)
{
    // Copies of what outlives an await: a printer replaced meanwhile may go.
    const std::shared_ptr<LabelPrinter> inner = m_inner;
    const std::shared_ptr<HardwareLog> log = m_log;
    const LabelPrinterSetup setup = m_setup;
    const QString action = m_action;
    // Both texts must be built before the job is moved into the inner print() below, since the
    // catch blocks need them too.
    const QString what = summary(job);
    const QString detail = jobDetail(job, setup);
    try {
        QCoro::Task<bool> printing = inner->print(std::move(job));
        const bool printed = co_await std::move(printing);
        // False is a user's choice, not an error, so it gets its own outcome and is returned
        // rather than thrown.
        if (printed) {
            log->record(HardwareDevice::labelPrinter, action, HardwareOutcome::ok,
                QStringLiteral("Sent ") + what + QStringLiteral(" to ") + setup.describe() + QLatin1Char('.'), detail);
        } else {
            log->record(HardwareDevice::labelPrinter, action, HardwareOutcome::cancelled,
                QStringLiteral("Printing ") + what + QStringLiteral(" was cancelled in the print dialog."), detail);
        }
        co_return printed;
    } catch (const NoPrinterException& e) {
        // The printer's own detail goes ahead of the job's. The bare throw passes on the same
        // exception, so the caller sees its original type and message.
        log->record(HardwareDevice::labelPrinter, action, HardwareOutcome::failed, e.message(), joined(e.detail(), detail));
        throw;
    } catch (const PrintFailedException& e) {
        log->record(HardwareDevice::labelPrinter, action, HardwareOutcome::failed, e.message(), joined(e.detail(), detail));
        throw;
    } catch (const std::exception& e) {
        // The raw what() text stays in the details, while the message is one a cashier can read.
        // The row also carries the job's detail; the new exception holds only the technical text.
        const QString technical = QString::fromUtf8(e.what());
        const QString message
            = QStringLiteral("Something went wrong in the till while printing. Send the details to your developer.");
        log->record(HardwareDevice::labelPrinter, action, HardwareOutcome::failed, message, technical + '\n' + detail);
        throw PrintFailedException(message, technical);
    }
}

} // namespace pos
