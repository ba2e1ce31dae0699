/*
 * Totals a purchase order in paise, line by line, replacing a result that does not fit 64 bits
 * with the nearest limit.
 */
#include "models/purchase.h"

#include <QtNumeric>
#include <limits>

namespace pos {

namespace {

qint64 heldPurchaseMinor(bool negative)
{
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

} // namespace

qint64 PurchaseItem::amountMinor() const
{
    // The figures come from the backend; an absurd one must not overflow.
    qint64 line = 0;
    if (qMulOverflow(quantity, unitCostMinor, &line)) {
        // The true product is negative exactly when one factor is, so the signs pick the limit.
        line = heldPurchaseMinor((quantity < 0) != (unitCostMinor < 0));
    }
    return line;
}

qint64 Purchase::totalMinor() const
{
    // Without this, an order that arrived without its lines would total 0.
    if (items.isEmpty()) {
        return listedTotalMinor;
    }
    qint64 sum = 0;
    for (const PurchaseItem& item : items) {
        const qint64 line = item.amountMinor();
        if (qAddOverflow(sum, line, &sum)) {
            // A sum overflows only when both operands have the same sign, so the line's sign tells
            // which limit was passed. Later lines are still added to the held value.
            sum = heldPurchaseMinor(line < 0);
        }
    }
    return sum;
}

QString Purchase::grnLabel() const { return QStringLiteral("GRN ") + label(stock); }

} // namespace pos
