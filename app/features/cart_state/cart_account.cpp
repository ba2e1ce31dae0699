/*
 * Answers credit and price questions for the account attached to a cart and gathers the fields a
 * sale takes from it.
 */
#include "features/cart_state/cart_account.h"

namespace pos {

bool CartAccount::hasCredit() const { return row.creditLimitMinor.has_value() && row.status == QLatin1String("active"); }

SaleAccount CartAccount::sale() const
{
    return SaleAccount{row.id, row.legalName, row.gstin, row.priceListId, int(row.creditDays)};
}

qint64 CartAccount::unitPrice(const QString& variantId, qint64 quantity, qint64 basePriceMinor) const
{
    const auto it = prices.constFind(variantId);
    // A variant missing from the map costs the base price; otherwise listPrice decides by
    // quantity.
    return it == prices.constEnd() ? basePriceMinor : listPrice(*it, quantity, basePriceMinor);
}

} // namespace pos
