/*
 * Builds the printable receipt from a saved sale, the seller's details and the options. One pass
 * over the items makes the lines, the per-rate tax rows and the running sums; the states,
 * payments, buyer and credit terms follow. The final tax and total are copied from the sale, not
 * summed from the lines. Amounts are whole minor units throughout.
 */
#include "features/receipts/receipt_builder.h"

#include "utils/gst_states.h"

#include <QMap>

namespace pos {

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

} // namespace

ReceiptDoc buildReceipt(
    const SavedSale& saved, const HsnCodeMap& hsnCodes, const ReceiptSeller& seller, const ReceiptBuildOptions& options)
{
    const NewSale& sale = saved.sale;
    ReceiptDoc doc;
    doc.seller = seller;
    doc.billNo = saved.invoiceNumber;
    doc.issuedAt = saved.createdAt;
    doc.cashierName = sale.cashierName;
    doc.pricesIncludeTax = sale.pricesIncludeTax;

    QMap<int, TaxRow> byRate;
    for (const NewSaleItem& item : sale.items) {
        ReceiptLine line;
        line.name = item.name;
        line.hsn = hsnCodes.value(item.variantId);
        line.quantity = item.quantity;
        line.unitPriceMinor = item.unitPriceMinor;
        line.discountMinor = item.discountMinor;
        // 3 pieces at 5000 with 1000 off give 14000. The cast comes before the product, so it is
        // computed in 64 bits.
        line.amountMinor = qint64(item.quantity) * item.unitPriceMinor - item.discountMinor;
        line.rateBps = item.taxRateBps;
        // The line total includes its tax: 11800 with 1800 tax leaves 10000 taxable.
        line.taxableMinor = item.lineTotalMinor - item.taxMinor;
        line.taxMinor = item.taxMinor;
        doc.lines.append(line);

        // The first item at a rate creates an empty row and later ones add to it, so 10000 and
        // 5000 at 1800 basis points share one row of 15000.
        TaxRow& row = byRate[line.rateBps];
        row.rateBps = line.rateBps;
        row.taxableMinor += line.taxableMinor;
        row.taxMinor += line.taxMinor;

        doc.grossMinor += qint64(line.quantity) * line.unitPriceMinor;
        doc.discountMinor += line.discountMinor;
        doc.taxableMinor += line.taxableMinor;
    }
    doc.taxRows = byRate.values(); // QMap keeps the rates ascending
    doc.taxMinor = sale.taxMinor;
    doc.totalMinor = sale.totalMinor;

    std::optional<QString> sellerState = gstStateCode(seller.gstin);
    if (!sellerState)
        sellerState = stateCodeFor(seller.stateName);
    // A walk-in customer has no state; only an account's GSTIN tells it.
    const std::optional<QString> buyerState = sale.account ? gstStateCode(sale.account->gstin) : std::nullopt;
    // Without a buyer state the supply counts as made in the seller's state.
    const std::optional<QString> supplyState = buyerState ? buyerState : sellerState;
    // Both states must be known and differ; an unknown one leaves the sale within the state.
    doc.interState = sellerState && buyerState && *sellerState != *buyerState;
    // Code 32 prints as "Kerala (32)"; a code without a name stands in for it.
    if (supplyState)
        doc.placeOfSupply = billStateName(*supplyState).value_or(*supplyState) + QStringLiteral(" (") + *supplyState + u')';

    for (const NewPayment& p : sale.payments)
        doc.payments.append(ReceiptPayment{p.method, p.amountMinor, p.reference});

    if (sale.account) {
        doc.buyerName = sale.account->legalName;
        doc.buyerGstin = sale.account->gstin;
    } else {
        doc.buyerName = sale.customerName;
        doc.buyerPhone = sale.customerPhone;
    }
    doc.customerPoRef = sale.customerPoRef;

    doc.onAccountMinor = sale.onAccountMinor();
    doc.rebuilt = options.rebuilt;
    // A rebuilt receipt gets no due date, even with an amount on account.
    if (doc.onAccountMinor >= 1 && !options.rebuilt) {
        const int creditDays = sale.account ? sale.account->creditDays : 0;
        // 30 credit days add 2592000 seconds; 0 days make it due at the time of issue.
        doc.dueDate = doc.issuedAt.addSecs(qint64(creditDays) * kSecondsPerDay);
    }
    doc.cashTenderedMinor = options.cashTenderedMinor;
    return doc;
}

} // namespace pos
