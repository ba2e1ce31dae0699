#pragma once

#include "hardware/printer/receipt_printer_setup.h"

#include <QString>
#include <optional>

namespace pos {

// What is done by itself once a sale's bill is built.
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

QString receiptPrintedMessage(const ReceiptPrinterSetup& setup);

namespace receipt_print_text {
inline const QString printing = QStringLiteral("Printing…");
inline const QString cancelled = QStringLiteral("Printing cancelled.");
} // namespace receipt_print_text

} // namespace pos
