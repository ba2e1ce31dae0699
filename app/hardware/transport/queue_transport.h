#pragma once

#include "hardware/transport/raw_transport.h"
#include "platform/print_spooler.h"

#include <QString>
#include <memory>

namespace pos {

// Raw bytes as one job of a print queue, which passes them on unchanged.
class QueueTransport final : public RawTransport {
public:
    QueueTransport(QString queue, std::shared_ptr<PrintSpooler> spooler);

    QCoro::Task<void> send(QByteArray bytes) override;
    QCoro::Task<bool> reachable() override;

    const QString& queue() const { return m_queue; }

private:
    QString m_queue;
    std::shared_ptr<PrintSpooler> m_spooler;
};

} // namespace pos
