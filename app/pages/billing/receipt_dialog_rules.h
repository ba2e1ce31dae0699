#pragma once

#include "features/receipts/receipt_doc.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "models/new_sale.h"
#include "widgets/dialogs/receipt_print_flow.h"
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

// What the banner shows.
struct ReceiptBannerView {
    QString message;
    std::optional<QString> detail;
    bool ok = false;
    bool busy = false;

    bool operator==(const ReceiptBannerView&) const = default;
};
// `shown` is the print's state, or the bill's build failure (`fromPrint`
// false). Until a setup is stored its warning stands in for the messages,
// except after a failed print: that says what went wrong and where the
// receipt printer is set up. None hides the banner.
std::optional<ReceiptBannerView> receiptBannerView(bool setupSaved, const ReceiptPrintState& shown, bool fromPrint);

namespace receipt_dialog_text {
using receipt_print_text::cancelled;
using receipt_print_text::printing;
inline const QString noPrinter = QStringLiteral(
    "No receipt printer is set up on this till yet, so bills do not print by themselves. Set it up in Settings > Devices > "
    "Receipt printer.");
inline const QString deviceLog = QStringLiteral("Also saved in the device log: Settings > Devices.");
inline const QString setUpWhere
    = QStringLiteral("No receipt printer is set up on this till: set it up in Settings > Devices > Receipt printer.");
} // namespace receipt_dialog_text

} // namespace pos
