/*
 * Converts the receipt printer setup to and from its stored JSON and derives from it the line
 * width, completeness and descriptive texts. The name functions serve both directions:
 * toJsonString writes their results and fromJsonString matches stored text against them, so a
 * changed name no longer fits what tills have stored. The labels are only for display and may
 * change freely. Equality and hashing also go through the JSON, so a field missing from
 * toJsonString is neither stored nor compared.
 */
#include "hardware/printer/receipt_printer_setup.h"

#include "hardware/printer/escpos.h"
#include "hardware/printer/printer_setup_reader.h"
#include "platform/usb_printer_port.h"

#include <QHash>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace pos {

namespace {

// The candidates for a stored name. A new enum value must be added to its list here too, or its
// name can be written but not read back.
constexpr ReceiptConnection kReceiptConnections[]
    = {ReceiptConnection::system, ReceiptConnection::queue, ReceiptConnection::network};
constexpr ReceiptPaper kPapers[] = {ReceiptPaper::mm58, ReceiptPaper::mm80, ReceiptPaper::a4};

} // namespace

QString receiptConnectionName(ReceiptConnection c)
{
    switch (c) {
    case ReceiptConnection::system:
        return QStringLiteral("system");
    case ReceiptConnection::queue:
        return QStringLiteral("queue");
    case ReceiptConnection::network:
        return QStringLiteral("network");
    }
    // Reached only by a value outside the enum; it gets the name of the default connection.
    return QStringLiteral("system");
}

QString receiptConnectionLabel(ReceiptConnection c)
{
    switch (c) {
    case ReceiptConnection::system:
        return QStringLiteral("Through the printer driver (any printer)");
    case ReceiptConnection::queue:
        return QStringLiteral("Direct to a USB receipt printer");
    case ReceiptConnection::network:
        return QStringLiteral("Direct to a network receipt printer");
    }
    // A value outside the enum has no label, unlike its name, which falls back to a default.
    return {};
}

QString receiptPaperName(ReceiptPaper p)
{
    switch (p) {
    case ReceiptPaper::mm58:
        return QStringLiteral("mm58");
    case ReceiptPaper::mm80:
        return QStringLiteral("mm80");
    case ReceiptPaper::a4:
        return QStringLiteral("a4");
    }
    return QStringLiteral("mm80");
}

QString receiptPaperLabel(ReceiptPaper p)
{
    switch (p) {
    case ReceiptPaper::mm58:
        return QStringLiteral("58 mm roll");
    case ReceiptPaper::mm80:
        return QStringLiteral("80 mm roll");
    case ReceiptPaper::a4:
        return QStringLiteral("A4 sheet (tax invoice on an office printer)");
    }
    return {};
}

// A4 gives 0, so code that lays out text by characters should ask width(), which puts 48 in its
// place.
int receiptPaperChars(ReceiptPaper p) { return p == ReceiptPaper::mm58 ? 32 : p == ReceiptPaper::mm80 ? 48 : 0; }

int receiptPaperDots(ReceiptPaper p) { return p == ReceiptPaper::mm58 ? kDots58mm : p == ReceiptPaper::mm80 ? kDots80mm : 0; }

ReceiptPrinterSetup ReceiptPrinterSetup::fromJsonString(const std::optional<QString>& stored)
{
    // The setup starts from its defaults, so `s.connection` and `s.paper` below pass the default
    // as the fallback.
    return PrinterSetupReader::read<ReceiptPrinterSetup>(stored, [](const PrinterSetupReader& r) {
        ReceiptPrinterSetup s;
        const qint64 chars = r.integer("chars", 0);
        // Other counts, 40 for example, become 0 and so follow the paper. The check is made on the
        // 64-bit number, before narrowing, so 4294967328 is not mistaken for 32.
        s.chars = (chars == 32 || chars == 42 || chars == 48) ? int(chars) : 0;
        s.connection = r.pick(kReceiptConnections, &receiptConnectionName, "connection", s.connection);
        s.printerId = r.text("printer_id");
        s.printerName = r.text("printer_name");
        s.queue = r.text("queue");
        s.host = r.text("host");
        // Any port is kept as stored; one beyond what a number here holds is
        // as unreadable as a text.
        s.port = r.whole("port", 9100);
        s.paper = r.pick(kPapers, &receiptPaperName, "paper", s.paper);
        // Clamped before narrowing to int: a stored 0 prints 1 copy and a stored 7 prints 3.
        s.copies = int(std::clamp<qint64>(r.integer("copies", 1), 1, 3));
        s.autoPrint = r.flag("auto_print", true);
        s.openDrawer = r.flag("open_drawer", false);
        s.printLogo = r.flag("print_logo", false);
        s.printBarcode = r.flag("print_barcode", true);
        // The flag is not part of the JSON, so it is set here to tell a stored setup from the
        // built-in defaults.
        s.saved = true;
        return s;
    });
}

QString ReceiptPrinterSetup::toJsonString() const
{
    // Keeps the keys in the order they are added below. Setups with equal fields give equal text,
    // which operator== and qHash rely on.
    nlohmann::ordered_json j;
    j["connection"] = receiptConnectionName(connection).toStdString();
    j["printer_id"] = printerId.toStdString();
    j["printer_name"] = printerName.toStdString();
    j["queue"] = queue.toStdString();
    j["host"] = host.toStdString();
    j["port"] = port;
    j["paper"] = receiptPaperName(paper).toStdString();
    j["chars"] = chars;
    j["copies"] = copies;
    j["auto_print"] = autoPrint;
    j["open_drawer"] = openDrawer;
    j["print_logo"] = printLogo;
    j["print_barcode"] = printBarcode;
    return QString::fromStdString(j.dump());
}

bool ReceiptPrinterSetup::isUsbPort() const { return UsbPrinterPort::isPath(queue); }

int ReceiptPrinterSetup::width() const
{
    // A chosen count wins over the paper: on an 80 mm roll 42 gives 42, while 0 gives the roll's
    // own 48.
    if (chars > 0) {
        return chars;
    }
    return paper == ReceiptPaper::a4 ? 48 : receiptPaperChars(paper);
}

bool ReceiptPrinterSetup::isComplete() const
{
    // The queue and network connections send ESC/POS bytes, which cannot serve an A4 sheet, so
    // both need a roll.
    const bool roll = paper != ReceiptPaper::a4;
    switch (connection) {
    case ReceiptConnection::network:
        // The port is not range-checked when it is read, so zero and negative ones are turned down
        // here.
        return !host.trimmed().isEmpty() && port > 0 && roll;
    case ReceiptConnection::queue:
        return !queue.trimmed().isEmpty() && roll;
    case ReceiptConnection::system:
        // Complete even without a printer, since an empty id lets one be picked automatically.
        return true;
    }
    return true;
}

QString ReceiptPrinterSetup::describe() const
{
    switch (connection) {
    case ReceiptConnection::network: {
        QString out = host.trimmed();
        // The default port is left out. A host "counter" with port 9101 on an 80 mm roll reads
        // "counter:9101 (80 mm roll, network)".
        if (port != 9100) {
            out += QLatin1Char(':') + QString::number(port);
        }
        return out + QStringLiteral(" (") + receiptPaperLabel(paper) + QStringLiteral(", network)");
    }
    case ReceiptConnection::queue:
        // For a USB device path the cashier sees the port's description instead; the path itself
        // appears in technical().
        return (isUsbPort() ? printerName : queue.trimmed()) + QStringLiteral(" (") + receiptPaperLabel(paper)
            + QStringLiteral(", USB)");
    case ReceiptConnection::system:
        break;
    }
    const QString printer = printerName.isEmpty() ? QStringLiteral("System printer (picked automatically)") : printerName;
    // The A4 label has parentheses of its own, so the short form is used inside these.
    return printer + QStringLiteral(" (") + (paper == ReceiptPaper::a4 ? QStringLiteral("A4") : receiptPaperLabel(paper))
        + QLatin1Char(')');
}

QString ReceiptPrinterSetup::technical() const
{
    // The quotes show where a name begins and ends, as it may itself contain the commas and spaces
    // that separate the parts.
    const auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    QStringList parts{QStringLiteral("connection ") + receiptConnectionName(connection)};
    switch (connection) {
    case ReceiptConnection::network:
        parts << QStringLiteral("address ") + host.trimmed() + QLatin1Char(':') + QString::number(port);
        break;
    case ReceiptConnection::queue:
        if (isUsbPort()) {
            parts << QStringLiteral("USB without driver ") + quoted(printerName) + QStringLiteral(" (") + queue.trimmed()
                    + QLatin1Char(')');
        } else {
            parts << QStringLiteral("printer ") + quoted(queue.trimmed());
        }
        break;
    case ReceiptConnection::system:
        // The id decides here: without one the printer counts as automatic, even if a name is
        // stored.
        parts << QStringLiteral("printer ")
                + (printerId.isEmpty() ? QStringLiteral("automatic")
                                       : quoted(printerName) + QStringLiteral(" (") + printerId + QLatin1Char(')'));
        break;
    }
    parts << QStringLiteral("paper ") + receiptPaperName(paper);
    // A4 goes out as a PDF, so the 48 that width() gives for it is not reported.
    if (paper != ReceiptPaper::a4) {
        parts << QString::number(width()) + QStringLiteral(" characters");
    }
    parts << QStringLiteral("copies ") + QString::number(copies);
    if (autoPrint) {
        parts << QStringLiteral("prints after payment");
    }
    if (openDrawer) {
        parts << QStringLiteral("opens drawer");
    }
    return parts.join(QStringLiteral(", "));
}

// Covers the same two parts as operator==, so equal setups hash alike; change both together.
size_t qHash(const ReceiptPrinterSetup& s, size_t seed) { return qHashMulti(seed, s.saved, s.toJsonString()); }

} // namespace pos
