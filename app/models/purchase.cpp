#include "models/purchase.h"

#include <QtNumeric>
#include <limits>

namespace pos {

qint64 Purchase::totalMinor() const
{
    if (items.isEmpty()) {
        return listedTotalMinor;
    }
    // The figures come from the backend; an absurd one must not overflow.
    const auto held
        = [](bool negative) { return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max(); };
    qint64 sum = 0;
    for (const PurchaseItem& item : items) {
        qint64 line = 0;
        if (qMulOverflow(item.quantity, item.unitCostMinor, &line)) {
            line = held((item.quantity < 0) != (item.unitCostMinor < 0));
        }
        if (qAddOverflow(sum, line, &sum)) {
            sum = held(line < 0);
        }
    }
    return sum;
}

QString Purchase::grnLabel() const { return QStringLiteral("GRN ") + label(stock); }

} // namespace pos
