/*
 * Hands a job to a named print queue through blocking spooler calls, which run on the device
 * worker pool under a time limit so that the awaiting coroutine does not block its thread. A send
 * first asks whether the queue exists and only then submits the bytes. Failure of the first step
 * becomes NoPrinterException and of the second PrintFailedException, each with a sentence for the
 * cashier and a technical detail.
 */
#include "hardware/transport/queue_transport.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "utils/work_pool.h"

namespace pos {

namespace {

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

QueueTransport::QueueTransport(
    QString queue, std::shared_ptr<PrintSpooler> spooler, PrinterKind kind, Limits limits, const Clock& clock) :
    m_queue(queue.trimmed()), m_spooler(std::move(spooler)), m_kind(kind), m_limits(limits), m_clock(&clock)
{
}

QCoro::Task<bool> QueueTransport::reachable()
{
    // The lambda owns its spooler reference and queue name, so the worker never reads this
    // object's members.
    const auto probe = [spooler = m_spooler, queue = m_queue] { return spooler->exists(queue); };
    try {
        const bool found = co_await WorkPool::device().runWithin(probe, *m_clock, m_limits.look);
        co_return found;
    } catch (...) {
        // Any failure of the probe, not just a missing queue, counts as unreachable, which keeps
        // the promise that this call never fails.
        co_return false;
    }
}

QCoro::Task<void> QueueTransport::send(QByteArray bytes)
{
    // Copies of what outlives an await.
    const std::shared_ptr<PrintSpooler> spooler = m_spooler;
    const QString queue = m_queue;
    const PrinterKind kind = m_kind;
    const Limits limits = m_limits;
    const Clock* clock = m_clock;

    // A missing queue is told apart before any job is made.
    const auto probe = [spooler, queue] { return spooler->exists(queue); };
    bool found = false;
    // Holds the error text when the probe itself failed. `found` stays false then too, so both
    // cases leave through the same exception, and only the detail tells "did not say" from "could
    // not open".
    std::optional<QString> silent;
    try {
        found = co_await WorkPool::device().runWithin(probe, *clock, limits.look);
    } catch (const std::exception& e) {
        silent = QString::fromUtf8(e.what());
    }
    if (!found) {
        throw NoPrinterException(QStringLiteral("No printer called ") + quoted(queue)
                + QStringLiteral(" is set up on this computer, or it is switched off."),
            silent ? spooler->systemName() + QStringLiteral(" did not say whether ") + quoted(queue)
                    + QStringLiteral(" is set up: ") + *silent
                   : spooler->systemName() + QStringLiteral(" could not open ") + quoted(queue) + QLatin1Char('.'));
    }
    // Captures the bytes by value, so the job keeps its data for as long as the worker needs it.
    const auto job = [spooler, queue, bytes] { spooler->send(queue, bytes); };
    try {
        co_await WorkPool::device().runWithin(job, *clock, limits.send);
    } catch (const std::exception& e) {
        const QString message = kind == PrinterKind::receipt
            ? spooler->systemName() + QStringLiteral(" did not pass the job on to the receipt printer ") + quoted(queue)
                + QLatin1Char('.')
            : spooler->systemName() + QStringLiteral(" did not pass the labels on to ") + quoted(queue) + QLatin1Char('.');
        throw PrintFailedException(message,
            spooler->systemName() + QStringLiteral(" print spooler, RAW job of ") + QString::number(bytes.size())
                + QStringLiteral(" bytes: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace pos
