#pragma once

#include "hardware/transport/printer_kind.h"
#include "hardware/transport/raw_transport.h"
#include "utils/clock.h"

#include <QString>
#include <chrono>

namespace pos {

// Raw bytes over TCP to a printer's raw port (9100 by default). Every send
// opens and closes its own connection.
class NetworkTransport final : public RawTransport {
public:
    struct Limits {
        // A switched-off printer on the LAN drops the SYN instead of refusing
        // it; without a limit the cashier would wait on the OS's own minute
        // or more.
        std::chrono::milliseconds connect{4000};
        std::chrono::milliseconds flush{20000};
        std::chrono::milliseconds close{5000};
    };

    NetworkTransport(QString host, int port, PrinterKind kind = PrinterKind::label) :
        NetworkTransport(std::move(host), port, kind, Limits{}, SystemClock::instance())
    {
    }
    // `kind` names the printer in the sentences for the cashier; the limits
    // are measured on `clock`.
    NetworkTransport(QString host, int port, PrinterKind kind, Limits limits, const Clock& clock);

    QCoro::Task<void> send(QByteArray bytes) override;
    QCoro::Task<bool> reachable() override;

    const QString& host() const { return m_host; }
    int port() const { return m_port; }
    PrinterKind kind() const { return m_kind; }

private:
    QString address() const;

    QString m_host;
    int m_port;
    PrinterKind m_kind;
    Limits m_limits;
    const Clock* m_clock;
};

} // namespace pos
