#pragma once

#include "core/db/catalog_entry.h"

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

// Available minus unsent, not clamped; none for an item that keeps no stock.
std::optional<qint64> stockLeft(const CatalogEntry& entry);

// Under a search result: none without stock tracking.
std::optional<CartStockText> resultStockText(const std::optional<qint64>& left);
// Under a bill line: a line is short when its quantity is above stock left.
std::optional<CartStockText> lineStockText(int qty, const std::optional<qint64>& left);

QString addedText(const QString& name);
QString noMatchText(const QString& code);

} // namespace cart_rules

} // namespace pos
