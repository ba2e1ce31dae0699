#include "pages/billing/cart_rules.h"

#include <algorithm>

namespace pos {

namespace cart_rules {

std::optional<qint64> stockLeft(const CatalogEntry& entry)
{
    if (!entry.trackStock()) {
        return std::nullopt;
    }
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
    if (qty > *left) {
        if (*left > 0) {
            return CartStockText{QStringLiteral("Only %1 in stock - lower the quantity").arg(*left), true};
        }
        return CartStockText{QStringLiteral("Out of stock - lower the quantity or remove it"), true};
    }
    return CartStockText{QStringLiteral("%1 in stock").arg(*left), false};
}

bool searchMayAdd(const QString& code, qsizetype matchCount, bool fromScanner)
{
    if (fromScanner || matchCount < 1) {
        return false;
    }
    return !allDigits(code);
}

bool logsNoMatch(const QString& code, qsizetype matchCount, bool fromScanner)
{
    return matchCount == 0 || fromScanner || allDigits(code);
}

bool allDigits(const QString& code)
{
    const QString c = code.trimmed();
    return !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
}

QString addedText(const QString& name) { return QStringLiteral("Added ") + name; }

QString noMatchText(const QString& code) { return QStringLiteral("No product matches \"%1\".").arg(code); }

QString doubleReadLogMessage(const QString& code)
{
    return QStringLiteral("Billing: \"%1\" came twice within %2 ms; added once.").arg(code).arg(doubleReadMs);
}

QString doubleReadLogDetail()
{
    return QStringLiteral(
        "The scanner may be in auto or continuous mode. Set a longer \"same code delay\" in its manual if this repeats.");
}

QString noMatchLogMessage(const QString& code) { return QStringLiteral("Billing: no product matches \"%1\".").arg(code); }

QString noMatchLogDetail(qsizetype catalogSize)
{
    return QStringLiteral("Scanned or typed at billing; %1 products on this till. A shop label that finds nothing: its "
                          "product may not have reached this till yet (Sync), or the label was misread.")
        .arg(catalogSize);
}

} // namespace cart_rules

bool DoubleReadGuard::accept(const QString& code, const QDateTime& at)
{
    if (m_code && *m_code == code && m_at.isValid() && m_at.msecsTo(at) < cart_rules::doubleReadMs) {
        return false;
    }
    m_code = code;
    m_at = at;
    return true;
}

} // namespace pos
