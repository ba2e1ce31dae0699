/*
 * Writes a job straight to a USB printer port, using a fresh listing to turn the stored path into
 * a port that is present now. Listing and writing both block, so they run on the device worker
 * pool under separate limits. A failed listing or no matching port ends in NoPrinterException
 * before any byte is written; a failed write ends in PrintFailedException.
 */
#include "hardware/transport/usb_port_transport.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "utils/work_pool.h"

namespace pos {

UsbPortTransport::UsbPortTransport(QString path, std::shared_ptr<UsbPrinterPorts> ports, Limits limits, const Clock& clock) :
    m_path(path.trimmed()), m_ports(std::move(ports)), m_limits(limits), m_clock(&clock)
{
}

// The whole list is searched by path before any model is compared. With two printers of one model,
// the one at the stored path wins even when it is listed second.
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
    const QString path = m_path;
    const auto listing = [ports = m_ports] { return ports->list(); };
    try {
        const std::vector<UsbPrinterPort> listed = co_await WorkPool::device().runWithin(listing, *m_clock, m_limits.listing);
        co_return find(listed, path).has_value();
    } catch (...) {
        // A listing that fails is answered like a printer that is absent.
        co_return false;
    }
}

QCoro::Task<void> UsbPortTransport::send(QByteArray bytes)
{
    // Copies of what outlives an await.
    const QString path = m_path;
    const std::shared_ptr<UsbPrinterPorts> ports = m_ports;
    const Limits limits = m_limits;
    const Clock* clock = m_clock;

    const auto listing = [ports] { return ports->list(); };
    std::vector<UsbPrinterPort> listed;
    try {
        listed = co_await WorkPool::device().runWithin(listing, *clock, limits.listing);
    } catch (const std::exception& e) {
        // Kept apart from an empty listing, so the cashier is not told that the printer is
        // unplugged when the till merely could not look.
        throw NoPrinterException(QStringLiteral("The till could not look for USB printers."),
            QStringLiteral("Listing USB printers (") + ports->listingName() + QStringLiteral("): ")
                + QString::fromStdString(e.what()));
    }
    const std::optional<UsbPrinterPort> port = find(listed, path);
    if (!port) {
        // The detail names the model when the path yields one, since the search fell back to it,
        // and otherwise the path itself.
        throw NoPrinterException(QStringLiteral("The USB receipt printer is not plugged in or is switched off."),
            QStringLiteral("No USB printer with path or model ") + usbModel(path).value_or(path) + QLatin1Char('.'));
    }
    // Writes to the port just found rather than the stored path, which may be out of date when the
    // match was made by model.
    const auto writing = [ports, target = *port, bytes] { ports->write(target, bytes); };
    try {
        co_await WorkPool::device().runWithin(writing, *clock, limits.write);
    } catch (const std::exception& e) {
        throw PrintFailedException(
            QStringLiteral("The USB receipt printer did not take the bill. Switch it off and on, and check the paper."),
            QStringLiteral("Writing ") + QString::number(bytes.size()) + QStringLiteral(" bytes to ") + port->path
                + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
}

} // namespace pos
