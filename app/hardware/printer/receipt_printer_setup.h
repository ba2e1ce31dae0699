#pragma once

#include <QString>
#include <optional>

namespace pos {

// How a bill reaches the receipt printer.
enum class ReceiptConnection {
    system, // a PDF through the print service
    queue, // ESC/POS bytes to a print queue, or straight to a USB device path
    network, // ESC/POS bytes over TCP
};

enum class ReceiptPaper { mm58, mm80, a4 };

QString receiptConnectionName(ReceiptConnection c);
QString receiptConnectionLabel(ReceiptConnection c);
QString receiptPaperName(ReceiptPaper p);
QString receiptPaperLabel(ReceiptPaper p);
// Characters and printable dots per line; 0 for A4, which only prints as a PDF.
int receiptPaperChars(ReceiptPaper p);
int receiptPaperDots(ReceiptPaper p);

// This till's receipt printer, stored as the device preference
// "receipt_printer" (one JSON object; `saved` is not stored).
struct ReceiptPrinterSetup {
    static constexpr const char* prefKey = "receipt_printer";

    ReceiptConnection connection = ReceiptConnection::system;
    // The print service's id of the chosen printer; empty picks one.
    QString printerId;
    // The chosen system printer's name, or the description of a USB port.
    QString printerName;
    // A print queue name, or a USB device path.
    QString queue;
    QString host;
    int port = 9100;
    ReceiptPaper paper = ReceiptPaper::mm80;
    // 0 follows the paper; else 32, 42 or 48.
    int chars = 0;
    int copies = 1;
    bool autoPrint = true;
    bool openDrawer = false;
    bool printLogo = false;
    bool printBarcode = true;
    // False for the built-in defaults, true once read from the preference or
    // saved.
    bool saved = false;

    // Never fails: no text, bad text or any key of the wrong type gives the
    // defaults with `saved` false, so the till keeps billing.
    static ReceiptPrinterSetup fromJsonString(const std::optional<QString>& text);
    // Compact JSON, keys in a fixed order.
    QString toJsonString() const;

    bool isUsbPort() const;
    int width() const;
    bool isComplete() const;
    // One line for the cashier.
    QString describe() const;
    // One line for the device log and error details.
    QString technical() const;

    bool operator==(const ReceiptPrinterSetup& o) const { return saved == o.saved && toJsonString() == o.toJsonString(); }
};

size_t qHash(const ReceiptPrinterSetup& s, size_t seed = 0);

} // namespace pos
