#include "pages/billing/receipt_dialog_rules.h"

#include "utils/fmt.h"

namespace pos {

ReceiptStartPlan receiptStartPlan(const ReceiptPrinterSetup& setup, qint64 cashMinor, bool reprint)
{
    if (reprint || !setup.saved) {
        return {};
    }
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

QString receiptDialogTitle(const SavedSale& sale, bool reprint)
{
    if (reprint) {
        return QStringLiteral("Bill ") + sale.invoiceNumber;
    }
    const QString total = Fmt::minor(sale.sale.totalMinor);
    return (sale.sale.onAccountMinor() < 1 ? QStringLiteral("Paid ") : QStringLiteral("Billed ")) + total;
}

std::optional<QString> receiptChangeLine(const ReceiptDoc& doc, bool reprint)
{
    const std::optional<qint64> change = doc.changeMinor();
    if (reprint || !change) {
        return std::nullopt;
    }
    return QStringLiteral("Change to give: ") + Fmt::minor(*change);
}

QString receiptPrintButtonText(bool reprint, bool printedOnce)
{
    return reprint || printedOnce ? QStringLiteral("Print a copy") : QStringLiteral("Print");
}

int receiptPreviewWidth(const ReceiptPrinterSetup& setup)
{
    return setup.paper == ReceiptPaper::a4 ? 48 : setup.width();
}

QString receiptPrintedMessage(const ReceiptPrinterSetup& setup)
{
    return QStringLiteral("Printed on ") + setup.describe() + QLatin1Char('.');
}

} // namespace pos
