#pragma once

#include "core/db/tables/business_accounts.h"
#include "core/db/tables/price_lists.h"
#include "models/new_sale.h"
#include "utils/price_bill.h"

#include <QHash>
#include <QList>
#include <optional>

namespace pos {

// A business account attached to the cart, with its price list and that
// list's quantity breaks per variant (ascending minQty; empty without a list).
struct CartAccount {
    BusinessAccountRow row;
    std::optional<PriceListRow> priceList;
    QHash<QString, QList<PriceBreak>> prices;

    // A credit limit is set (any value) and the account is in good standing.
    bool hasCredit() const;
    SaleAccount sale() const;
    // The unit price of a variant for a quantity on this account.
    qint64 unitPrice(const QString& variantId, qint64 quantity, qint64 basePriceMinor) const;
};

} // namespace pos
