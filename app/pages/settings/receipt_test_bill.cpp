/*
 * Makes a sample bill in memory from fixed sale figures, the caller's shop block and the caller's
 * time, then hands it to buildReceipt. Only the header and an empty shop name are changed on the
 * way.
 */
#include "pages/settings/receipt_test_bill.h"

#include "features/receipts/receipt_builder.h"

namespace pos {

QString digitRuler(int width)
{
    const QString digits = QStringLiteral("1234567890");
    if (width <= 0) {
        return {};
    }
    // Whole tens first, then the remainder: width 42 gives four runs (40 characters) plus "12".
    return digits.repeated(width / 10) + digits.left(width % 10);
}

ReceiptDoc receiptTestBill(const ReceiptPrinterSetup& setup, const ReceiptSeller& seller, const QDateTime& now)
{
    SavedSale sale;
    sale.invoiceNumber = QStringLiteral("TEST-0001");
    sale.createdAt = now.toLocalTime();
    NewSale& s = sale.sale;
    s.cashierId = QStringLiteral("test");
    s.cashierName = QStringLiteral("Test print");
    s.pricesIncludeTax = true;
    NewSaleItem item;
    item.variantId = QStringLiteral("test");
    item.sku = QStringLiteral("TEST");
    item.name = QStringLiteral("Test item: this bill is not a sale");
    // The amounts must agree with each other: 2 x 5900 = 11800 with tax inside, and 18% on 10000
    // is 1800, so 10000 + 1800 = 11800, which the cash payment covers exactly.
    item.quantity = 2;
    item.unitPriceMinor = 5900;
    item.discountMinor = 0;
    item.taxRateBps = 1800;
    item.taxMinor = 1800;
    item.lineTotalMinor = 11800;
    s.items = {item};
    s.payments = {NewPayment{QStringLiteral("cash"), 11800, std::nullopt}};
    s.subtotalMinor = 10000;
    s.discountMinor = 0;
    s.taxMinor = 1800;
    s.totalMinor = 11800;

    // A copy, so the caller's seller keeps its own name and header.
    ReceiptSeller shop = seller;
    if (shop.name.isEmpty()) {
        shop.name = QStringLiteral("Test print");
    }
    // On a roll the ruler replaces the shop's header; an A4 bill keeps it.
    if (setup.paper != ReceiptPaper::a4) {
        shop.receiptHeader
            = digitRuler(setup.width()) + QLatin1Char('\n') + QStringLiteral("The line above must fill one line exactly.");
    }
    // A walk-in cash sale: the bill carries no buyer and no credit.
    const HsnCodeMap hsn{{QStringLiteral("test"), QStringLiteral("0000")}};
    return buildReceipt(sale, hsn, shop);
}

} // namespace pos
