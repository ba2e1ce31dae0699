#pragma once

#include "features/receipts/receipt_doc.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "models/new_sale.h"

#include <QString>
#include <optional>

namespace pos {

// What the receipt dialog does by itself once the bill is built.
struct ReceiptStartPlan {
    bool print = false;
    // With print: kicked with the bill; without: kicked on its own.
    bool openDrawer = false;

    bool operator==(const ReceiptStartPlan&) const = default;
};

// Only a stored setup prints or opens the drawer by itself, and a reprint
// never does; the drawer only for a bill paid partly in cash.
ReceiptStartPlan receiptStartPlan(const ReceiptPrinterSetup& setup, qint64 cashMinor, bool reprint);

// How a press of Print prints: the first print of a sale takes the setup's
// copies; a reprint or any later press is one copy marked as a reprint.
struct ReceiptPrintJob {
    bool copy = false;
    QString action; // "print" or "reprint", for the device log
    std::optional<int> copies;

    bool operator==(const ReceiptPrintJob&) const = default;
};
ReceiptPrintJob receiptPrintJob(bool reprint, bool printedOnce);

// "Bill <no>" for a reprint, else "Paid <total>", or "Billed <total>" when
// some of it went on account.
QString receiptDialogTitle(const SavedSale& sale, bool reprint);
// Only after a sale, when the customer gets change back.
std::optional<QString> receiptChangeLine(const ReceiptDoc& doc, bool reprint);
QString receiptPrintButtonText(bool reprint, bool printedOnce);
// A4 bills are shown at 48 characters whatever the characters override.
int receiptPreviewWidth(const ReceiptPrinterSetup& setup);
QString receiptPrintedMessage(const ReceiptPrinterSetup& setup);

namespace receipt_dialog_text {
inline const QString printing = QStringLiteral("Printing…");
inline const QString cancelled = QStringLiteral("Printing cancelled.");
inline const QString noPrinter = QStringLiteral(
    "No receipt printer is set up on this till yet, so bills do not print by themselves. Set it up in Settings > Devices > "
    "Receipt printer.");
inline const QString deviceLog = QStringLiteral("Also saved in the device log: Settings > Devices.");
} // namespace receipt_dialog_text

} // namespace pos
