#pragma once

#include "core/db/catalog_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// A stock sentence of the cart card and whether it warns (red).
struct CartStockText {
    QString text;
    bool warns = false;

    friend bool operator==(const CartStockText&, const CartStockText&) = default;
};

namespace cart_rules {

constexpr int maxResults = 30;
constexpr qint64 doubleReadMs = 350;

// Available minus unsent, not clamped; none for an item that keeps no stock.
std::optional<qint64> stockLeft(const CatalogEntry& entry);

// Under a search result: none without stock tracking.
std::optional<CartStockText> resultStockText(const std::optional<qint64>& left);
// Under a bill line: a line is short when its quantity is above stock left.
std::optional<CartStockText> lineStockText(int qty, const std::optional<qint64>& left);

// A code that found no barcode or SKU adds the first searched product when
// it was typed as a word. A scanner burst or an all-digit code is a label,
// and a label that names no stored barcode must never add some other
// product whose number contains it.
bool searchMayAdd(const QString& code, qsizetype matchCount, bool fromScanner);
// A code that added nothing leaves a "no_match" row when no product matches
// it at all, or when it was a label (scanned, or all digits) that found no
// barcode or SKU.
bool logsNoMatch(const QString& code, qsizetype matchCount, bool fromScanner);
bool allDigits(const QString& code);

QString addedText(const QString& name);
QString noMatchText(const QString& code);
QString doubleReadLogMessage(const QString& code);
QString doubleReadLogDetail();
QString noMatchLogMessage(const QString& code);
QString noMatchLogDetail(qsizetype catalogSize);

} // namespace cart_rules

// The scanner's double read: the same code again within 350 ms of the
// accepted read is ignored. A repeat does not move the accepted time, so
// every repeat inside the window is dropped.
class DoubleReadGuard {
public:
    // True when the code is taken (and remembered with its time).
    bool accept(const QString& code, const QDateTime& at);

private:
    std::optional<QString> m_code;
    QDateTime m_at;
};

} // namespace pos
