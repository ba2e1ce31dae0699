#include "models/purchase.h"

namespace pos {

double Purchase::total() const
{
    if (items.isEmpty()) {
        return listedTotal;
    }
    double sum = 0;
    for (const PurchaseItem& item : items) {
        sum += double(item.quantity) * item.unitCost;
    }
    return sum;
}

QString Purchase::grnLabel() const { return QStringLiteral("GRN ") + label(stock); }

} // namespace pos
