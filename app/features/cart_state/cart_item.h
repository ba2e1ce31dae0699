#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One bill line. Amounts are paise; the discount is on the whole line and
// stays within 0 .. qty x unitPriceMinor.
struct CartItem {
    QString variantId; // at most one line per variant
    QString sku;
    QString name;
    qint64 unitPriceMinor = 0; // charged now: the account's list price, else the base price
    qint64 basePriceMinor = 0; // the catalog price when the line was made
    int taxRateBps = 0;
    int qty = 1;
    qint64 discountMinor = 0;

    // The largest discount the line can carry.
    qint64 grossMinor() const { return unitPriceMinor * qty; }
    // A copy with the discount clamped into the line.
    CartItem withDiscount(qint64 discount) const;

    // The held-bill form, keys in a fixed order.
    Json toJson() const;
    // "base_price_minor" may be absent (the unit price then); every other key
    // must be there with its type, else RecordFormatException.
    static CartItem fromJson(const Json& json);

    friend bool operator==(const CartItem&, const CartItem&) = default;
};

} // namespace pos
