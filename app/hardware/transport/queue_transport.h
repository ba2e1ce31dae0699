#pragma once

#include "hardware/transport/printer_kind.h"
#include "hardware/transport/raw_transport.h"
#include "platform/print_spooler.h"
#include "utils/clock.h"

#include <QString>
#include <chrono>
#include <memory>

namespace pos {

// Raw bytes as one job of a print queue, which passes them on unchanged.
class QueueTransport final : public RawTransport {
public:
    struct Limits {
        // A spooler that stops answering must not leave the cashier
        // waiting: each call gives up at its limit.
        std::chrono::milliseconds look{10000};
        std::chrono::milliseconds send{20000};
    };

    QueueTransport(QString queue, std::shared_ptr<PrintSpooler> spooler, PrinterKind kind = PrinterKind::label) :
        QueueTransport(std::move(queue), std::move(spooler), kind, Limits{}, SystemClock::instance())
    {
    }
    // `kind` names the printer in the sentences for the cashier.
    QueueTransport(QString queue, std::shared_ptr<PrintSpooler> spooler, PrinterKind kind, Limits limits, const Clock& clock);

    QCoro::Task<void> send(QByteArray bytes) override;
    QCoro::Task<bool> reachable() override;

    const QString& queue() const { return m_queue; }
    PrinterKind kind() const { return m_kind; }

private:
    QString m_queue;
    std::shared_ptr<PrintSpooler> m_spooler;
    PrinterKind m_kind;
    Limits m_limits;
    const Clock* m_clock;
};

} // namespace pos
