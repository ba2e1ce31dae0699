/*
 * Prints bills and opens the cash drawer, logging how each attempt ended. A bill goes from print()
 * to printOnce(), which either sends ESC/POS bytes over the raw transport or, for a system
 * connection, hands over to printPdf() for a PDF through the print service. Failures travel back
 * up as exceptions and are logged in print(), not where they arise; openDrawer() keeps its own log
 * entries. The coroutines copy the members they need into locals before waiting, since the printer
 * object may be replaced meanwhile, and new code after a co_await must use those copies too.
 */
#include "hardware/printer/receipt_printer.h"

#include "features/receipts/receipt_formats.h"
#include "features/receipts/receipt_layout.h"
#include "hardware/log/hardware_action.h"
#include "hardware/printer/a4_invoice_pdf.h"
#include "hardware/printer/escpos.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/printer_choice.h"
#include "hardware/printer/receipt_logo.h"
#include "hardware/printer/receipt_pdf.h"
#include "hardware/transport/network_transport.h"
#include "hardware/transport/queue_transport.h"
#include "hardware/transport/usb_port_transport.h"
#include "platform/print_spooler.h"
#include "platform/usb_printer_port.h"
#include "platform/usb_printer_ports.h"
#include "utils/clock.h"
#include "utils/work_pool.h"

#include <QFile>
#include <QStringList>

namespace pos {

namespace {

QString quotedReceiptPrinter(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// An empty first part adds no blank line to the log detail.
QString joinedDetail(const QString& first, const QString& second)
{
    return first.isEmpty() ? second : first + QLatin1Char('\n') + second;
}

// Chooses the raw transport once, when the printer is made. Devices given by the caller take
// precedence; a missing clock, port or spooler is replaced by the system's own.
std::shared_ptr<RawTransport> transportFor(const ReceiptPrinterSetup& setup, ReceiptPrinter::Devices& devices)
{
    const Clock& clock = devices.clock ? *devices.clock : SystemClock::instance();
    if (setup.connection == ReceiptConnection::network) {
        return std::make_shared<NetworkTransport>(
            setup.host.trimmed(), setup.port, PrinterKind::receipt, NetworkTransport::Limits{}, clock);
    }
    const QString queue = setup.queue.trimmed();
    // The one queue setting holds either a port path, written to directly, or the name of a
    // spooler queue.
    if (UsbPrinterPort::isPath(queue)) {
        return std::make_shared<UsbPortTransport>(
            queue, devices.usbPorts ? devices.usbPorts : platformUsbPrinterPorts(), UsbPortTransport::Limits{}, clock);
    }
    // Made for a system setup too, though never used there.
    return std::make_shared<QueueTransport>(
        queue, devices.spooler ? devices.spooler : platformPrintSpooler(), PrinterKind::receipt, QueueTransport::Limits{}, clock);
}

// Gives the file's bytes undecoded, for the PDF builders. A file that cannot be opened gives none,
// so a lost logo does not stop the bill.
QCoro::Task<std::optional<QByteArray>> readStoredLogo(QString path)
{
    auto read = [path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    };
    QCoro::Task<std::optional<QByteArray>> task = WorkPool::interactive().run(std::move(read));
    const std::optional<QByteArray> bytes = co_await std::move(task);
    co_return bytes;
}

// A failure on one copy of several: the cashier must know how many are
// already out before printing again.
QString copiesDone(int printed, int copies)
{
    if (copies < 2) {
        return {};
    }
    // Starts with a space because it is appended to a finished sentence: one copy out of three
    // gives " 1 of 3 copies was printed."
    return QStringLiteral(" %1 of %2 copies %3 printed.")
        .arg(printed)
        .arg(copies)
        .arg(printed == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

} // namespace

// The transport is built from m_setup because the parameter has already been moved from. Members
// are initialised in the order of their declaration, so m_setup must be declared before
// m_transport.
ReceiptPrinter::ReceiptPrinter(
    ReceiptPrinterSetup setup, std::shared_ptr<PrintingGateway> gateway, std::shared_ptr<HardwareLog> log, Devices devices) :
    m_setup(std::move(setup)),
    m_gateway(std::move(gateway)),
    m_log(std::move(log)),
    m_transport(transportFor(m_setup, devices)),
    m_logoLoader(devices.logoLoader ? devices.logoLoader : LogoLoader(&loadReceiptLogo))
{
}

QByteArray ReceiptPrinter::drawerKick() { return escposDrawerKick(); }

// True means printed, false means cancelled in the print dialog; a failure is logged and then
// thrown, so the caller need not log it again.
QCoro::Task<bool> ReceiptPrinter::print(ReceiptDoc doc, QString action, std::optional<int> copies, bool openDrawer)
{
    // Copies of what outlives an await: a printer replaced meanwhile may go.
    const ReceiptPrinterSetup setup = m_setup;
    // A count passed by the caller wins over the setup's, and both are held to 1 to 3: 0 prints
    // one copy, 5 prints three.
    const int count = std::clamp(copies.value_or(setup.copies), 1, 3);
    const bool reprint = doc.reprintedAt.has_value();
    // The detail and the label are put together before the job starts, because the document is
    // moved into it and can't be read afterwards.
    QString detail = QStringLiteral("Setup: ") + setup.technical() + QStringLiteral("\nBill ") + doc.billNo + QStringLiteral(": ")
        + QString::number(doc.lines.size()) + QStringLiteral(" lines, total ") + receiptMoney(doc.totalMinor);
    if (reprint) {
        detail += QStringLiteral(", reprint");
    }
    QString label = (reprint ? QStringLiteral("Reprint of bill ") : QStringLiteral("Bill ")) + doc.billNo;
    if (count > 1) {
        label += QStringLiteral(" (%1 copies)").arg(count);
    }
    // The drawer pulse travels with the raw bytes. Through the print service there is no way to
    // send it, so the request is dropped and the bill still prints.
    const bool drawer = openDrawer && setup.connection != ReceiptConnection::system;
    const std::shared_ptr<HardwareLog> log = m_log;
    try {
        QCoro::Task<bool> job = printOnce(std::move(doc), count, drawer);
        const bool printed = co_await std::move(job);
        if (printed) {
            log->record(HardwareDevice::receiptPrinter, action, HardwareOutcome::ok,
                label + QStringLiteral(" sent to ") + setup.describe() + QLatin1Char('.'), detail);
        } else {
            log->record(HardwareDevice::receiptPrinter, action, HardwareOutcome::cancelled,
                label + QStringLiteral(": cancelled in the print dialog."), detail);
        }
        co_return printed;
    } catch (const NoPrinterException& e) {
        // The exception's own detail comes first, then the setup and the bill. The exception is
        // passed on unchanged, so its message reaches the caller.
        log->record(
            HardwareDevice::receiptPrinter, action, HardwareOutcome::failed, e.message(), joinedDetail(e.detail(), detail));
        throw;
    } catch (const PrintFailedException& e) {
        log->record(
            HardwareDevice::receiptPrinter, action, HardwareOutcome::failed, e.message(), joinedDetail(e.detail(), detail));
        throw;
    } catch (const std::exception& e) {
        // Any other standard exception is logged with a general message and leaves as
        // PrintFailedException, with the original text kept as its technical detail.
        const QString technical = QString::fromUtf8(e.what());
        const QString message
            = QStringLiteral("Something went wrong in the till while printing the bill. Send the details to your developer.");
        log->record(HardwareDevice::receiptPrinter, action, HardwareOutcome::failed, message, technical + '\n' + detail);
        throw PrintFailedException(message, technical);
    }
}

// Checks the setup, then takes the raw or the PDF way. It logs nothing itself, as print() records
// the outcome.
QCoro::Task<bool> ReceiptPrinter::printOnce(ReceiptDoc doc, int copies, bool drawer)
{
    // Everything of this printer is copied before the first wait: a changed
    // setup replaces the printer while the logo loads.
    const ReceiptPrinterSetup setup = m_setup;
    const std::shared_ptr<RawTransport> transport = m_transport;
    const LogoLoader logoLoader = m_logoLoader;
    // Checked before any layout or loading, so an incomplete setup sends nothing. The A4 case has
    // its own text because the remedy is another connection, not a missing entry.
    if (!setup.isComplete()) {
        throw NoPrinterException(setup.paper == ReceiptPaper::a4
                ? QStringLiteral("A4 bills print through the printer driver. Choose \"Through the printer driver\" in "
                                 "Settings > Devices > Receipt printer.")
                : QStringLiteral("The receipt printer is not set up yet. Open Settings > Devices > Receipt printer."));
    }
    if (setup.connection == ReceiptConnection::system) {
        QCoro::Task<bool> job = printPdf(std::move(doc), copies);
        const bool printed = co_await std::move(job);
        co_return printed;
    }
    const int dots = receiptPaperDots(setup.paper);
    const QList<RItem> items = receiptLayout(doc, setup.printBarcode, setup.width(), setup.printLogo);
    std::optional<MonoImage> logo;
    if (setup.printLogo && doc.seller.logoPath) {
        // The logo may take up half the paper's dots, rounded up: 576 dots would allow 288, and
        // 575 also 288.
        QCoro::Task<std::optional<MonoImage>> loading = logoLoader(*doc.seller.logoPath, (dots + 1) / 2);
        logo = co_await std::move(loading);
    }
    // All copies and the drawer pulse form one byte string, sent in a single call. A failure here
    // therefore can't tell how many copies came out, unlike the copy loop in printPdf().
    const QByteArray bytes = escposReceipt(items, copies, dots, logo, drawer, setup.width());
    QCoro::Task<void> sending = transport->send(bytes);
    co_await std::move(sending);
    co_return true;
}

// Builds the PDF first and only then looks for a printer, so a failed rendering never reaches the
// print service.
QCoro::Task<bool> ReceiptPrinter::printPdf(ReceiptDoc doc, int copies)
{
    const ReceiptPrinterSetup setup = m_setup;
    const std::shared_ptr<PrintingGateway> gateway = m_gateway;
    const bool a4 = setup.paper == ReceiptPaper::a4;
    // The A4 invoice is built from the document itself, and its page format ignores the items, so
    // the list stays empty.
    const QList<RItem> items = a4 ? QList<RItem>() : receiptLayout(doc, setup.printBarcode, setup.width(), setup.printLogo);

    std::optional<QByteArray> logo;
    if (setup.printLogo && doc.seller.logoPath) {
        QCoro::Task<std::optional<QByteArray>> reading = readStoredLogo(*doc.seller.logoPath);
        logo = co_await std::move(reading);
    }
    const QString jobName = QStringLiteral("Bill ") + doc.billNo;
    QByteArray pdf;
    if (a4) {
        QCoro::Task<QByteArray> building = buildA4InvoicePdf(doc, setup.printBarcode, logo);
        pdf = co_await std::move(building);
    } else {
        QCoro::Task<QByteArray> building = buildRollPdf(items, logo, setup.paper, jobName, setup.width());
        pdf = co_await std::move(building);
    }
    // For a roll this repeats the calculation made while rendering. Items, paper and width must be
    // the same in both places, or the service would be told another page size than the PDF has.
    const QPageLayout format = receiptPageFormat(setup.paper, items, setup.width());

    bool listed = false;
    std::vector<PrinterDevice> printers;
    // Nothing has been sent at this point, so the failure is reported as a missing printer,
    // without a count of copies.
    try {
        QCoro::Task<bool> asking = gateway->canListPrinters();
        listed = co_await std::move(asking);
        if (listed) {
            QCoro::Task<std::vector<PrinterDevice>> listing = gateway->listPrinters();
            printers = co_await std::move(listing);
        }
    } catch (const std::exception& e) {
        throw NoPrinterException(QStringLiteral("No printer is connected to this device."),
            QStringLiteral("The print service did not list printers: ") + QString::fromUtf8(e.what()));
    }

    const QString through
        = QStringLiteral("PDF (") + receiptPaperName(setup.paper) + QStringLiteral(") through the print service: ");
    // Declared outside the try block so that the last handler can still tell how many copies were
    // taken.
    int printed = 0;
    try {
        if (!listed) {
            // The user picks the copies in the dialog.
            QCoro::Task<bool> dialog = gateway->showDialog(pdf, format, jobName);
            const bool done = co_await std::move(dialog);
            co_return done;
        }
        // When no printer is picked, the message depends on whether the setup names one: without
        // an id no printer is connected, with an id the chosen one is missing. The names that were
        // listed go into the detail.
        const std::optional<PrinterDevice> printer = pickReceiptPrinter(printers, setup.printerId);
        if (!printer) {
            QStringList names;
            for (const PrinterDevice& p : printers) {
                names << quotedReceiptPrinter(p.name);
            }
            throw NoPrinterException(setup.printerId.isEmpty()
                    ? QStringLiteral("No printer is connected to this device.")
                    : QStringLiteral("The receipt printer ") + quotedReceiptPrinter(setup.printerName)
                        + QStringLiteral(" is not connected. Switch it on and check the cable, or pick another printer."),
                QStringLiteral("Printers listed: ") + names.join(QStringLiteral(", ")));
        }
        // Each copy is a job of its own, and the counter moves on only after the service took it.
        // If the second of three is refused, printed is 1: the message says 1 of 3 copies was
        // printed, and the detail names copy 2 of 3.
        for (; printed < copies; ++printed) {
            QCoro::Task<bool> sending = gateway->directPrint(*printer, pdf, format, jobName);
            const bool taken = co_await std::move(sending);
            // A job the service did not take is a failure; only a closed
            // dialog is a cancellation. The next copy is not sent.
            if (!taken) {
                throw PrintFailedException(QStringLiteral("The printer did not accept the bill.") + copiesDone(printed, copies),
                    through + QStringLiteral("copy %1 of %2 was not taken by ").arg(printed + 1).arg(copies)
                        + quotedReceiptPrinter(printer->name) + QLatin1Char('.'));
            }
        }
        co_return true;
    } catch (const NoPrinterException&) {
        // Both kinds thrown above already have their final wording; without these two handlers the
        // general one below could replace it.
        throw;
    } catch (const PrintFailedException&) {
        throw;
    } catch (const std::exception& e) {
        QString detail = through + QString::fromUtf8(e.what());
        if (copies > 1) {
            detail += QStringLiteral(" (copy %1 of %2)").arg(printed + 1).arg(copies);
        }
        throw PrintFailedException(QStringLiteral("The printer did not accept the bill.") + copiesDone(printed, copies), detail);
    }
}

// Sends the drawer pulse alone, without a bill. It needs a complete setup with a raw connection;
// otherwise it logs the failure and throws without sending.
QCoro::Task<void> ReceiptPrinter::openDrawer()
{
    const ReceiptPrinterSetup setup = m_setup;
    const QString setupDetail = QStringLiteral("Setup: ") + setup.technical();
    const std::shared_ptr<HardwareLog> log = m_log;
    if (m_setup.connection != ReceiptConnection::system && m_setup.isComplete()) {
        // Held locally so the transport outlives the wait even if this printer is replaced.
        const std::shared_ptr<RawTransport> transport = m_transport;
        try {
            QCoro::Task<void> sending = transport->send(drawerKick());
            co_await std::move(sending);
        } catch (const NoPrinterException& e) {
            log->record(HardwareDevice::receiptPrinter, hardware_action::drawer, HardwareOutcome::failed, e.message(),
                joinedDetail(e.detail(), setupDetail));
            throw;
        } catch (const PrintFailedException& e) {
            log->record(HardwareDevice::receiptPrinter, hardware_action::drawer, HardwareOutcome::failed, e.message(),
                joinedDetail(e.detail(), setupDetail));
            throw;
        }
        // Success means that the transport sent the pulse without an exception; nothing is read
        // back from the drawer.
        log->record(HardwareDevice::receiptPrinter, hardware_action::drawer, HardwareOutcome::ok,
            QStringLiteral("Cash drawer opened through ") + setup.describe() + QLatin1Char('.'), setupDetail);
        co_return;
    }
    // Reached both for a system connection and for a raw one that is not fully set up.
    const QString message = QStringLiteral(
        "The cash drawer opens through a receipt printer set up as \"Direct\". Set it up in Settings > Devices.");
    log->record(HardwareDevice::receiptPrinter, hardware_action::drawer, HardwareOutcome::failed, message, setupDetail);
    throw NoPrinterException(message);
}

} // namespace pos
