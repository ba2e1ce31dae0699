/*
 * Turns a product code, a page offset and plain counts into the texts and the percentage shown to
 * the cashier, keeping no state.
 */
#include "pages/products/products_rules.h"

#include <cmath>

namespace pos::ProductsRules {

QString unknownCodeText(const QString& code) { return QStringLiteral("No product matches \"%1\".").arg(code); }

QString footerText(int start, int shown, int total)
{
    if (total <= 0) {
        return QStringLiteral("No products");
    }
    // `start` counts from zero: 20 with 5 shown gives 21 - 25.
    return QStringLiteral("Showing %1 - %2 of %3 products").arg(start + 1).arg(start + shown).arg(total);
}

int sharePercent(qint64 count, qint64 total)
{
    if (total <= 0) {
        return 0;
    }
    return int(std::round(double(count) * 100.0 / double(total)));
}

} // namespace pos::ProductsRules
