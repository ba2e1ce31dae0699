#include "hardware/transport/queue_transport.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/transport/worker_call.h"

namespace pos {

namespace {

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

QueueTransport::QueueTransport(QString queue, std::shared_ptr<PrintSpooler> spooler) :
    m_queue(queue.trimmed()), m_spooler(std::move(spooler))
{
}

QCoro::Task<bool> QueueTransport::reachable()
{
    const auto probe = [spooler = m_spooler, queue = m_queue] { return spooler->exists(queue); };
    try {
        const bool found = co_await onWorker(probe);
        co_return found;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> QueueTransport::send(QByteArray bytes)
{
    // A missing queue is told apart before any job is made.
    const bool found = co_await reachable();
    if (!found) {
        throw NoPrinterException(QStringLiteral("No printer called ") + quoted(m_queue)
                + QStringLiteral(" is set up on this computer, or it is switched off."),
            m_spooler->systemName() + QStringLiteral(" could not open ") + quoted(m_queue) + QLatin1Char('.'));
    }
    const auto job = [spooler = m_spooler, queue = m_queue, bytes] { spooler->send(queue, bytes); };
    try {
        co_await onWorker(job);
    } catch (const std::exception& e) {
        throw PrintFailedException(
            m_spooler->systemName() + QStringLiteral(" did not pass the labels on to ") + quoted(m_queue) + QLatin1Char('.'),
            m_spooler->systemName() + QStringLiteral(" print spooler, RAW job of ") + QString::number(bytes.size())
                + QStringLiteral(" bytes: ") + QString::fromStdString(e.what()));
    }
}

} // namespace pos
