/*
 * Decides, without touching a printer or any state, what a sale starts by itself, how a press of
 * Print runs and how success is worded.
 */
#include "widgets/dialogs/receipt_print_rules.h"

namespace pos {

ReceiptStartPlan receiptStartPlan(const ReceiptPrinterSetup& setup, qint64 cashMinor, bool reprint)
{
    if (reprint || !setup.saved) {
        return {};
    }
    // Independent of autoPrint: cashMinor 500 with autoPrint off gives a drawer kick alone,
    // cashMinor 0 gives none.
    const bool drawer = setup.openDrawer && cashMinor > 0;
    return ReceiptStartPlan{.print = setup.autoPrint, .openDrawer = drawer};
}

ReceiptPrintJob receiptPrintJob(bool reprint, bool printedOnce)
{
    if (reprint || printedOnce) {
        return ReceiptPrintJob{.copy = true, .action = QStringLiteral("reprint"), .copies = 1};
    }
    return ReceiptPrintJob{.copy = false, .action = QStringLiteral("print"), .copies = std::nullopt};
}

QString receiptPrintedMessage(const ReceiptPrinterSetup& setup)
{
    return QStringLiteral("Printed on ") + setup.describe() + QLatin1Char('.');
}

} // namespace pos
