#include "hardware/transport/network_transport.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"

#include <QCoroAbstractSocket>
#include <QCoroIODevice>
#include <QCoroSignal>
#include <QTcpSocket>
#include <memory>

namespace pos {

namespace {

// Connects within the limit, or says why not.
QCoro::Task<std::optional<QString>> connectSocket(
    QTcpSocket& socket, const QString& host, int port, std::chrono::milliseconds limit)
{
    if (port <= 0 || port > 65535) {
        std::optional<QString> bad = QStringLiteral("Port %1 is out of range").arg(port);
        co_return bad;
    }
    // Waits on the state rather than on "connected" alone, so a refusal
    // answers at once instead of at the limit.
    socket.connectToHost(host, quint16(port));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<QString> why;
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            why = socket.errorString();
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            why = QStringLiteral("No connection within %1 ms").arg(limit.count());
            socket.abort();
            break;
        }
        co_await qCoro(&socket, &QAbstractSocket::stateChanged, left);
    }
    co_return why;
}

} // namespace

NetworkTransport::NetworkTransport(QString host, int port, PrinterKind kind, Limits limits) :
    m_host(host.trimmed()), m_port(port), m_kind(kind), m_limits(limits)
{
}

QString NetworkTransport::address() const { return m_host + QLatin1Char(':') + QString::number(m_port); }

QCoro::Task<bool> NetworkTransport::reachable()
{
    auto socket = std::make_unique<QTcpSocket>();
    const std::optional<QString> failure = co_await connectSocket(*socket, m_host, m_port, m_limits.connect);
    socket->abort();
    co_return !failure.has_value();
}

QCoro::Task<void> NetworkTransport::send(QByteArray bytes)
{
    auto socket = std::make_unique<QTcpSocket>();
    const std::optional<QString> failure = co_await connectSocket(*socket, m_host, m_port, m_limits.connect);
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
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, socket.get(), [&written](qint64 n) { written += n; });
    socket->write(bytes);
    using Steady = std::chrono::steady_clock;
    const auto flushBy = Steady::now() + m_limits.flush;
    const QString notTaken = QStringLiteral("The data was not taken within %1 ms").arg(m_limits.flush.count());
    while (written < bytes.size()) {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            problem = socket->errorString();
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(flushBy - Steady::now());
        if (left.count() <= 0) {
            problem = notTaken;
            break;
        }
        co_await qCoro(*socket).waitForBytesWritten(left);
    }
    if (!problem) {
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            const bool closed = co_await qCoro(*socket).waitForDisconnected(m_limits.close);
            if (!closed) {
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
