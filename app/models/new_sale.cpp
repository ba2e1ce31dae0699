/*
 * Adds up the part of a sale charged to the business account.
 */
#include "models/new_sale.h"

namespace pos {

qint64 NewSale::onAccountMinor() const
{
    // Stays 0 when no payment matches; 20000 in cash plus 30000 on_account gives 30000.
    qint64 sum = 0;
    for (const NewPayment& p : payments) {
        if (p.method == QLatin1String("on_account"))
            sum += p.amountMinor;
    }
    return sum;
}

} // namespace pos
