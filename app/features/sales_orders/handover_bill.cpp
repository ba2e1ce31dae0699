#include "features/sales_orders/handover_bill.h"

#include "utils/json_reader.h"

#include <stdexcept>

namespace pos {

namespace {

// D*k/Q truncated, without forming D*k: D is up to 10^12 paise and k up to
// 2*10^9 pieces, whose product passes 64 bits. The remainder term keeps
// D's sign, so the sum truncates as the single quotient would.
qint64 truncatedShareOf(qint64 amount, qint64 pieces, qint64 ordered)
{
    return (amount / ordered) * pieces + (amount % ordered) * pieces / ordered;
}

} // namespace

qint64 discountShare(qint64 discountMinor, qint64 ordered, qint64 before, qint64 now)
{
    if (ordered < 1 || before < 0 || now < 0 || before > kMaxCount || now > kMaxCount) {
        throw std::invalid_argument("a discount share needs an ordered quantity and counts within range");
    }
    if (discountMinor < -kMaxAmountMinor || discountMinor > kMaxAmountMinor) {
        throw std::invalid_argument("a discount share needs an amount within range");
    }
    return truncatedShareOf(discountMinor, before + now, ordered) - truncatedShareOf(discountMinor, before, ordered);
}

PricedBill handoverBill(const SalesOrderDetail& order, const QMap<QString, qint64>& quantities)
{
    QList<PricingLine> lines;
    for (const SalesOrderItem& item : order.items) {
        const qint64 n = quantities.value(item.id, 0);
        if (n <= 0) {
            continue;
        }
        PricingLine line;
        line.unitPriceMinor = item.unitPriceMinor;
        line.quantity = int(qMin<qint64>(n, kMaxCount));
        if (line.quantity != n) {
            throw std::invalid_argument("a handover quantity is out of range");
        }
        line.taxRateBps = int(item.taxRateBps);
        line.discountMinor = discountShare(item.discountMinor, item.quantity, item.dispatchedQuantity, n);
        lines.append(line);
    }
    return priceBill(lines, order.pricesIncludeTax);
}

} // namespace pos
