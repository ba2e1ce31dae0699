/*
 * Turns counts, load states and widths into the texts and layout choices of the purchase orders
 * page, keeping no state between calls.
 */
#include "pages/purchases/purchases_page_rules.h"

#include "features/backoffice/list_failure.h"
#include "utils/shown_id.h"

namespace pos::purchasespage {

QString ordersText(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" purchase order") : QStringLiteral(" purchase orders"));
}

// With 1 of 8 the share is (200 + 8) / 16 = 13, so 12.5 rounds up; a total of 0 skips the
// division.
QString shareText(qint64 count, qint64 total)
{
    // Counts are never negative: adding half the divisor rounds halves up.
    const qint64 percent = total > 0 ? (200 * count + total) / (2 * total) : 0;
    return QString::number(count) + (count == 1 ? QStringLiteral(" order") : QStringLiteral(" orders"))
        + QStringLiteral(" (%1%)").arg(percent);
}

QString listMessage(bool failed, const std::exception_ptr& failure, bool loaded)
{
    if (failed) {
        return listFailureText(failure, QStringLiteral("Purchases"));
    }
    return loaded ? QStringLiteral("No purchase orders match.") : QStringLiteral("Loading purchases…");
}

std::optional<QString> shownPurchaseId(const QList<Purchase>& listed, const std::optional<QString>& chosen)
{
    return shownOrFirst(listed, chosen);
}

// Both limits are inclusive: 900 gives 4 tiles, 899 and 560 give 2, 559 gives 1.
int tilesPerLine(int width) { return width >= 900 ? 4 : width >= 560 ? 2 : 1; }

} // namespace pos::purchasespage
