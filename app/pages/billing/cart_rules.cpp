/*
 * Works out the stock left for a catalog entry and words the card's messages, with no stock left
 * value carried through as no sentence at all.
 */
#include "pages/billing/cart_rules.h"

namespace pos {

namespace cart_rules {

std::optional<qint64> stockLeft(const CatalogEntry& entry)
{
    if (!entry.trackStock()) {
        return std::nullopt;
    }
    // May go below zero: 10 available with 12 unsent gives -2, which both sentence functions treat
    // as out of stock.
    return entry.stockAvailable() - entry.unsent();
}

std::optional<CartStockText> resultStockText(const std::optional<qint64>& left)
{
    if (!left) {
        return std::nullopt;
    }
    if (*left < 1) {
        return CartStockText{QStringLiteral("Out of stock"), true};
    }
    return CartStockText{QStringLiteral("%1 in stock").arg(*left), false};
}

std::optional<CartStockText> lineStockText(int qty, const std::optional<qint64>& left)
{
    if (!left) {
        return std::nullopt;
    }
    // Taking exactly what is left is fine: with 3 left, quantity 3 reads "3 in stock" and quantity
    // 4 warns "Only 3 in stock".
    if (qty > *left) {
        if (*left > 0) {
            return CartStockText{QStringLiteral("Only %1 in stock - lower the quantity").arg(*left), true};
        }
        return CartStockText{QStringLiteral("Out of stock - lower the quantity or remove it"), true};
    }
    return CartStockText{QStringLiteral("%1 in stock").arg(*left), false};
}

QString addedText(const QString& name) { return QStringLiteral("Added ") + name; }

QString noMatchText(const QString& code) { return QStringLiteral("No product matches \"%1\".").arg(code); }

} // namespace cart_rules

} // namespace pos
