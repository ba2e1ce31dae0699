/*
 * Decides the receipt window's wording, banner and preview width from plain values, touching no
 * widgets and keeping no state, so the same input gives the same answer.
 */
#include "pages/billing/receipt_dialog_rules.h"

#include "utils/fmt.h"

namespace pos {

QString receiptDialogTitle(const SavedSale& sale, bool reprint)
{
    if (reprint) {
        return QStringLiteral("Bill ") + sale.invoiceNumber;
    }
    const QString total = Fmt::minor(sale.sale.totalMinor);
    // With even 1 minor unit left on account the title says "Billed"; at 0 or below it says
    // "Paid".
    return (sale.sale.onAccountMinor() < 1 ? QStringLiteral("Paid ") : QStringLiteral("Billed ")) + total;
}

std::optional<QString> receiptChangeLine(const ReceiptDoc& doc, bool reprint)
{
    const std::optional<qint64> change = doc.changeMinor();
    // Tests whether a change amount is present, not whether it is zero.
    if (reprint || !change) {
        return std::nullopt;
    }
    return QStringLiteral("Change to give: ") + Fmt::minor(*change);
}

std::optional<ReceiptBannerView> receiptBannerView(bool setupSaved, const ReceiptPrintState& shown, bool fromPrint)
{
    if (!setupSaved) {
        // Without a saved printer, only a finished, failed print replaces the no-printer note;
        // busy, successful and build-failure states all give way to it.
        const bool failedPrint = fromPrint && shown.message && !shown.ok && !shown.busy;
        if (!failedPrint) {
            return ReceiptBannerView{receipt_dialog_text::noPrinter, std::nullopt, false, false};
        }
        QString message = *shown.message;
        // Sentences that name their own setting already say where.
        if (!message.contains(QStringLiteral("Settings > "))) {
            message += QLatin1Char(' ') + receipt_dialog_text::setUpWhere;
        }
        return ReceiptBannerView{message, shown.detail, false, false};
    }
    if (!shown.message) {
        return std::nullopt;
    }
    return ReceiptBannerView{*shown.message, shown.detail, shown.ok, shown.busy};
}

QString receiptPrintButtonText(bool reprint, bool printedOnce)
{
    return reprint || printedOnce ? QStringLiteral("Print a copy") : QStringLiteral("Print");
}

int receiptPreviewWidth(const ReceiptPrinterSetup& setup)
{
    // A4 ignores the setup's own width and previews at 48.
    return setup.paper == ReceiptPaper::a4 ? 48 : setup.width();
}

} // namespace pos
