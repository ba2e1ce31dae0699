#include "pages/purchases/purchases_page_rules.h"

#include "core/api/request_failure.h"

namespace pos::purchasespage {

QString ordersText(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" purchase order") : QStringLiteral(" purchase orders"));
}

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
        try {
            if (failure) {
                std::rethrow_exception(failure);
            }
        } catch (const RequestFailure& f) {
            if (f.status() == 403) {
                return QStringLiteral("Purchases are not switched on for this business.");
            }
        } catch (...) {
        }
        return QStringLiteral("Purchases load when the till is online.");
    }
    return loaded ? QStringLiteral("No purchase orders match.") : QStringLiteral("Loading purchases…");
}

std::optional<QString> shownPurchaseId(const QList<Purchase>& listed, const std::optional<QString>& chosen)
{
    if (chosen) {
        for (const Purchase& p : listed) {
            if (p.id == *chosen) {
                return chosen;
            }
        }
    }
    if (listed.isEmpty()) {
        return std::nullopt;
    }
    return listed.first().id;
}

int tilesPerLine(int width) { return width >= 900 ? 4 : width >= 560 ? 2 : 1; }

} // namespace pos::purchasespage
