#include "hardware/transport/usb_port_transport.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/transport/worker_call.h"

namespace pos {

UsbPortTransport::UsbPortTransport(QString path, std::shared_ptr<UsbPrinterPorts> ports) :
    m_path(path.trimmed()), m_ports(std::move(ports))
{
}

std::optional<UsbPrinterPort> UsbPortTransport::find(const std::vector<UsbPrinterPort>& ports, const QString& path)
{
    for (const UsbPrinterPort& p : ports) {
        if (p.path.compare(path, Qt::CaseInsensitive) == 0) {
            return p;
        }
    }
    // A path without a pair matches nothing here.
    if (const std::optional<QString> model = usbModel(path)) {
        for (const UsbPrinterPort& p : ports) {
            if (p.model() == *model) {
                return p;
            }
        }
    }
    return std::nullopt;
}

QCoro::Task<bool> UsbPortTransport::reachable()
{
    const auto listing = [ports = m_ports] { return ports->list(); };
    try {
        const std::vector<UsbPrinterPort> listed = co_await onWorker(listing);
        co_return find(listed, m_path).has_value();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> UsbPortTransport::send(QByteArray bytes)
{
    const auto listing = [ports = m_ports] { return ports->list(); };
    std::vector<UsbPrinterPort> listed;
    try {
        listed = co_await onWorker(listing);
    } catch (const std::exception& e) {
        throw NoPrinterException(QStringLiteral("The till could not look for USB printers."),
            QStringLiteral("Listing USB printers (") + m_ports->listingName() + QStringLiteral("): ")
                + QString::fromStdString(e.what()));
    }
    const std::optional<UsbPrinterPort> port = find(listed, m_path);
    if (!port) {
        throw NoPrinterException(QStringLiteral("The USB receipt printer is not plugged in or is switched off."),
            QStringLiteral("No USB printer with path or model ") + usbModel(m_path).value_or(m_path) + QLatin1Char('.'));
    }
    const auto writing = [ports = m_ports, target = *port, bytes] { ports->write(target, bytes); };
    try {
        co_await onWorker(writing);
    } catch (const std::exception& e) {
        throw PrintFailedException(
            QStringLiteral("The USB receipt printer did not take the bill. Switch it off and on, and check the paper."),
            QStringLiteral("Writing ") + QString::number(bytes.size()) + QStringLiteral(" bytes to ") + port->path
                + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
}

} // namespace pos
