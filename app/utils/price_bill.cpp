/*
 * Prices a bill in integer minor units: each line's tax and total are worked out, then added to
 * running sums from which the bill total is built. The products and running sums go through two
 * checked helpers that throw when a result leaves 64 bits, so one bad line abandons the whole
 * bill. A separate lookup picks a unit price by quantity.
 */
#include "utils/price_bill.h"

#include <QtNumeric>

#include <stdexcept>

namespace pos {

namespace {

constexpr qint64 kBpsScale = 10000;

qint64 checkedMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (qMulOverflow(a, b, &r))
        throw std::overflow_error("The bill amount is too large.");
    return r;
}

qint64 checkedAdd(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (qAddOverflow(a, b, &r))
        throw std::overflow_error("The bill amount is too large.");
    return r;
}

} // namespace

PricedBill priceBill(const QList<PricingLine>& lines, bool pricesIncludeTax)
{
    PricedBill bill;
    bill.lines.reserve(lines.size());
    for (const PricingLine& line : lines) {
        const qint64 gross = checkedMul(line.quantity, line.unitPriceMinor);
        if (line.discountMinor < 0 || line.discountMinor > gross)
            throw std::invalid_argument("A line discount cannot be negative or exceed the line amount.");
        // A negative rate would make the inclusive divisor zero or negative.
        if (line.taxRateBps < 0)
            throw std::invalid_argument("A tax rate cannot be negative.");
        const qint64 amount = gross - line.discountMinor;

        // Every amount here is at least 0, so truncating division plus half
        // the divisor rounds halves up.
        PricedLine priced;
        if (pricesIncludeTax) {
            const qint64 divisor = kBpsScale + line.taxRateBps;
            const qint64 half = divisor / 2;
            // An amount of 100 at 1800 basis points gives (1000000 + 5900) / 11800 = 85 net,
            // leaving 15 as tax.
            const qint64 net = checkedAdd(checkedMul(amount, kBpsScale), half) / divisor;
            const qint64 grossNet = checkedAdd(checkedMul(gross, kBpsScale), half) / divisor;
            priced = {amount - net, amount};
            bill.subtotalMinor = checkedAdd(bill.subtotalMinor, grossNet);
            // As the difference of two rounded figures, the discount keeps subtotal - discount +
            // tax equal to the line's amount.
            bill.discountMinor = checkedAdd(bill.discountMinor, grossNet - net);
        } else {
            // An amount of 250 at 500 basis points gives (125000 + 5000) / 10000 = 13, the exact
            // tax being 12.5.
            const qint64 tax = checkedAdd(checkedMul(amount, line.taxRateBps), kBpsScale / 2) / kBpsScale;
            priced = {tax, checkedAdd(amount, tax)};
            bill.subtotalMinor = checkedAdd(bill.subtotalMinor, gross);
            bill.discountMinor = checkedAdd(bill.discountMinor, line.discountMinor);
        }
        bill.taxMinor = checkedAdd(bill.taxMinor, priced.taxMinor);
        bill.lines.append(priced);
    }
    bill.totalMinor = bill.subtotalMinor + bill.taxMinor - bill.discountMinor;
    return bill;
}

qint64 listPrice(const QList<PriceBreak>& breaks, qint64 quantity, qint64 basePriceMinor)
{
    const PriceBreak* best = nullptr;
    for (const PriceBreak& b : breaks) {
        // The breaks may come in any order, since the whole list is scanned.
        if (b.minQty <= quantity && (!best || b.minQty > best->minQty))
            best = &b;
    }
    return best ? best->priceMinor : basePriceMinor;
}

} // namespace pos
