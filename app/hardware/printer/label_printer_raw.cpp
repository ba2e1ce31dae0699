/*
 * Prints labels by sending commands in the printer's own language over a byte transport.
 * transportFor() picks a print queue or a network connection from the setup. print() checks the
 * job and the setup, builds the bytes and sends them; status() only asks whether the transport can
 * be reached.
 */
#include "hardware/printer/label_printer_raw.h"

#include "hardware/printer/label_commands.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/transport/network_transport.h"
#include "hardware/transport/queue_transport.h"
#include "platform/print_spooler.h"

namespace pos {

RawLabelPrinter::RawLabelPrinter(LabelPrinterSetup setup, std::shared_ptr<RawTransport> transport) :
    m_setup(std::move(setup)), m_transport(std::move(transport))
{
}

std::shared_ptr<RawTransport> RawLabelPrinter::transportFor(
    const LabelPrinterSetup& setup, const Clock& clock, std::shared_ptr<PrintSpooler> spooler)
{
    // Spaces around a typed queue name or host are dropped. An empty spooler falls back to the
    // platform's.
    if (setup.connection == LabelConnection::queue) {
        return std::make_shared<QueueTransport>(setup.queue.trimmed(), spooler ? spooler : platformPrintSpooler(),
            PrinterKind::label, QueueTransport::Limits{}, clock);
    }
    return std::make_shared<NetworkTransport>(
        setup.host.trimmed(), setup.port, PrinterKind::label, NetworkTransport::Limits{}, clock);
}

PrinterDevice RawLabelPrinter::device() const { return PrinterDevice{m_setup.describe(), QStringLiteral("raw"), true}; }

QCoro::Task<PrinterStatus> RawLabelPrinter::status()
{
    // An incomplete setup and an unreachable printer give the same answer: listed, with no
    // printers.
    PrinterStatus status;
    status.listed = true;
    // An incomplete setup is not probed.
    if (m_setup.isComplete()) {
        const PrinterDevice printer = device();
        const std::shared_ptr<RawTransport> transport = m_transport;
        QCoro::Task<bool> probing = transport->reachable();
        if (co_await std::move(probing)) {
            status.printers.push_back(printer);
        }
    }
    co_return status;
}

QCoro::Task<bool> RawLabelPrinter::print(LabelJob job)
{
    // Both checks come before any bytes are built or sent, so a refused job feeds no label.
    refuseEmpty(job);
    if (!m_setup.isComplete()) {
        throw NoPrinterException(QStringLiteral("The label printer is not set up yet. Open Settings > Devices and pick it."));
    }
    const QByteArray bytes = labelCommands(job, m_setup);
    // This copy keeps the transport alive until the send ends, even if the printer object goes
    // first.
    const std::shared_ptr<RawTransport> transport = m_transport;
    QCoro::Task<void> sending = transport->send(bytes);
    co_await std::move(sending);
    // There is no dialog to cancel here, so print() returns true or throws.
    co_return true;
}

} // namespace pos
