#pragma once

#include "models/purchase.h"

#include <QList>
#include <QSize>
#include <QString>
#include <exception>
#include <optional>

namespace pos::purchasespage {

// "1 purchase order", "3 purchase orders".
QString ordersText(qint64 count);
// A group's share of all orders: "1 order (33%)", halves away from zero,
// 0% when there are no orders at all.
QString shareText(qint64 count, qint64 total);

// The list's text when it holds no orders: a failed latest load says why
// (a 403 is the feature switched off, anything else the connection), else
// it is still loading, or nothing matched.
QString listMessage(bool failed, const std::exception_ptr& failure, bool loaded);

// The order shown: the chosen one while it is listed, else the first.
std::optional<QString> shownPurchaseId(const QList<Purchase>& listed, const std::optional<QString>& chosen);

// The list and the detail side by side from this space on, both inclusive.
constexpr QSize wideFrom{1100, 720};
// Tiles on one line of the figures row for its width.
int tilesPerLine(int width);
// The toolbar on one line from this card width on.
constexpr int toolbarOneLineFrom = 640;

} // namespace pos::purchasespage
