/*
 * Delivers every print job over a TCP connection of its own, in three timed stages: connect,
 * write, close. The probe and the send share one connect step, which returns a failure as text;
 * send turns that into NoPrinterException, and a failure after connecting into
 * PrintFailedException. A single-shot timer guards each stage by aborting the socket if the stage
 * is unfinished. The waiting loops therefore need no limit of their own: they wake on socket
 * activity, then read the late flag to tell a timeout from a lost connection.
 */
#include "hardware/transport/network_transport.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"

#include <QCoroAbstractSocket>
#include <QCoroIODevice>
#include <QCoroSignal>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace pos {

namespace {

// At `limit` on `clock`, unless `done()` by then, marks `late` and drops the
// connection, which ends any wait on the socket at once.
std::unique_ptr<ClockTimer> dropAtLimit(
    const Clock& clock, std::chrono::milliseconds limit, QTcpSocket& socket, bool& late, std::function<bool()> done)
{
    // The timer holds the socket, the flag and whatever `done` refers to by reference, so all of
    // them must outlive it. Both callers keep them in the same coroutine frame.
    auto timer = clock.timer(limit, TimerMode::SingleShot, &socket, [&socket, &late, done = std::move(done)] {
        if (!done()) {
            // Set before the abort, because aborting emits stateChanged and the waiting coroutine
            // may resume inside that very call and read the flag.
            late = true;
            socket.abort();
        }
    });
    timer->start();
    return timer;
}

// Connects within the limit, or says why not.
QCoro::Task<std::optional<QString>> connectSocket(
    QTcpSocket& socket, const QString& host, int port, std::chrono::milliseconds limit, const Clock& clock)
{
    // Without this check the cast to quint16 would wrap: 74636 would silently become 9100.
    if (port <= 0 || port > 65535) {
        std::optional<QString> bad = QStringLiteral("Port %1 is out of range").arg(port);
        co_return bad;
    }
    // Waits on the state rather than on "connected" alone, so a refusal
    // answers at once instead of at the limit.
    socket.connectToHost(host, quint16(port));
    bool late = false;
    const std::unique_ptr<ClockTimer> timer
        = dropAtLimit(clock, limit, socket, late, [&socket] { return socket.state() == QAbstractSocket::ConnectedState; });
    std::optional<QString> why;
    // Connecting passes through intermediate states such as host lookup, so one state change is
    // not yet an answer and the state is tested again after each.
    while (socket.state() != QAbstractSocket::ConnectedState) {
        // Tested before the state, since the timer's abort also leaves the socket unconnected and
        // would otherwise be reported as a plain socket error.
        if (late) {
            why = QStringLiteral("No connection within %1 ms").arg(limit.count());
            break;
        }
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            why = socket.errorString();
            break;
        }
        co_await qCoro(&socket, &QAbstractSocket::stateChanged);
    }
    co_return why;
}

} // namespace

// The clock is kept as a pointer, so it must outlive the transport.
NetworkTransport::NetworkTransport(QString host, int port, PrinterKind kind, Limits limits, const Clock& clock) :
    m_host(host.trimmed()), m_port(port), m_kind(kind), m_limits(limits), m_clock(&clock)
{
}

QString NetworkTransport::address() const { return m_host + QLatin1Char(':') + QString::number(m_port); }

// Opens a real connection and drops it without sending a byte; the reason for a failure is
// discarded.
QCoro::Task<bool> NetworkTransport::reachable()
{
    auto socket = std::make_unique<QTcpSocket>();
    const std::optional<QString> failure = co_await connectSocket(*socket, m_host, m_port, m_limits.connect, *m_clock);
    socket->abort();
    co_return !failure.has_value();
}

QCoro::Task<void> NetworkTransport::send(QByteArray bytes)
{
    auto socket = std::make_unique<QTcpSocket>();
    const std::optional<QString> failure = co_await connectSocket(*socket, m_host, m_port, m_limits.connect, *m_clock);
    if (failure) {
        throw NoPrinterException(QStringLiteral("The ") + printerKindWord(m_kind) + QStringLiteral(" printer at ") + address()
                + QStringLiteral(" does not answer. Check it is switched on and on the same network as this till."),
            QStringLiteral("Connecting to ") + address() + QStringLiteral(": ") + *failure);
    }

    std::optional<QString> problem;
    // Counted from the socket's own reports: a connection dropped half-way
    // empties the buffer too, so "nothing left to write" alone proves
    // nothing.
    qint64 written = 0;
    // Connected before the write, so no report of written bytes can be missed.
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, socket.get(), [&written](qint64 n) { written += n; });
    socket->write(bytes);
    const QString notTaken = QStringLiteral("The data was not taken within %1 ms").arg(m_limits.flush.count());
    bool late = false;
    std::unique_ptr<ClockTimer> timer
        = dropAtLimit(*m_clock, m_limits.flush, *socket, late, [&written, size = bytes.size()] { return written >= size; });
    // An empty job skips this loop, as 0 bytes are already written, and only opens and closes the
    // connection.
    while (written < bytes.size()) {
        if (late) {
            problem = notTaken;
            break;
        }
        if (socket->state() != QAbstractSocket::ConnectedState) {
            problem = socket->errorString();
            break;
        }
        // The -1 means no timeout here; the flush timer's abort is what ends a wait that takes too
        // long.
        co_await qCoro(*socket).waitForBytesWritten(std::chrono::milliseconds(-1));
    }
    if (!problem) {
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            // The close stage gets its own full limit, and the assignment destroys the flush
            // timer. The flag is still false here, because a late flush would have set a problem.
            timer = dropAtLimit(*m_clock, m_limits.close, *socket, late,
                [s = socket.get()] { return s->state() == QAbstractSocket::UnconnectedState; });
            while (socket->state() != QAbstractSocket::UnconnectedState) {
                co_await qCoro(socket.get(), &QAbstractSocket::stateChanged);
            }
            // A forced abort and an orderly close both end unconnected; only the flag tells them
            // apart.
            if (late) {
                problem = QStringLiteral("The connection did not close within %1 ms").arg(m_limits.close.count());
            }
        }
    }
    if (problem) {
        socket->abort();
        throw PrintFailedException(
            QStringLiteral("The ") + printerKindWord(m_kind) + QStringLiteral(" printer stopped answering while printing."),
            QStringLiteral("Sending ") + QString::number(bytes.size()) + QStringLiteral(" bytes to ") + address()
                + QStringLiteral(": ") + *problem);
    }
}

} // namespace pos
