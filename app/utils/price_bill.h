#pragma once

#include <QList>
#include <QString>

namespace pos {

// One bill line to price. The discount is on the whole line and on the same
// tax basis as the unit price.
struct PricingLine {
    qint64 unitPriceMinor = 0;
    int quantity = 0;
    int taxRateBps = 0;
    qint64 discountMinor = 0;
};

struct PricedLine {
    qint64 taxMinor = 0;
    qint64 lineTotalMinor = 0; // what the line adds to the bill's total

    friend bool operator==(const PricedLine&, const PricedLine&) = default;
};

// totalMinor = subtotalMinor + taxMinor - discountMinor. With tax-inclusive
// prices subtotal and discount are stated without tax; with tax-exclusive
// prices they are the amounts as entered.
struct PricedBill {
    QList<PricedLine> lines; // one per input line, in input order
    qint64 subtotalMinor = 0;
    qint64 discountMinor = 0;
    qint64 taxMinor = 0;
    qint64 totalMinor = 0;
};

// One quantity break of a price list: from minQty units on, priceMinor each.
struct PriceBreak {
    qint64 minQty = 0;
    qint64 priceMinor = 0;
};

// The one pricing routine of every bill. Each line is rounded on its own and
// the bill's figures are sums of the rounded line figures; what it returns is
// what is saved, uploaded and printed.
// Throws std::invalid_argument when a line's discount is below 0 or above its
// gross amount, or its tax rate is below 0; std::overflow_error when an
// amount does not fit in 64 bits. Nothing is returned for any line then.
PricedBill priceBill(const QList<PricingLine>& lines, bool pricesIncludeTax);

// The unit price for a quantity: the break with the largest minQty not above
// the quantity (the first of equal ones), else the base price.
qint64 listPrice(const QList<PriceBreak>& breaks, qint64 quantity, qint64 basePriceMinor);

} // namespace pos
