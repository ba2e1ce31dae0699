#pragma once

#include "features/receipts/receipt_doc.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "models/new_sale.h"
#include "widgets/dialogs/receipt_print_rules.h"

#include <QString>
#include <optional>

namespace pos {

// "Bill <no>" for a reprint, else "Paid <total>", or "Billed <total>" when
// some of it went on account.
QString receiptDialogTitle(const SavedSale& sale, bool reprint);
// Only after a sale, when the customer gets change back.
std::optional<QString> receiptChangeLine(const ReceiptDoc& doc, bool reprint);
QString receiptPrintButtonText(bool reprint, bool printedOnce);
// A4 bills are shown at 48 characters whatever the characters override.
int receiptPreviewWidth(const ReceiptPrinterSetup& setup);

namespace receipt_dialog_text {
using receipt_print_text::cancelled;
using receipt_print_text::printing;
inline const QString noPrinter = QStringLiteral(
    "No receipt printer is set up on this till yet, so bills do not print by themselves. Set it up in Settings > Devices > "
    "Receipt printer.");
inline const QString deviceLog = QStringLiteral("Also saved in the device log: Settings > Devices.");
} // namespace receipt_dialog_text

} // namespace pos
