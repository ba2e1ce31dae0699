#pragma once

#include "core/db/tables/catalog_items.h"
#include "core/db/tables/stock_levels.h"

#include <QStringList>
#include <optional>

namespace pos {

// One catalog variant as the till reads it: its row, its stock row if any,
// all its barcodes in stored order, and the quantity sold on this till that
// the backend has not received yet. Made by the catalog query; no equality.
struct CatalogEntry {
    // Stands for unlimited stock (2^30).
    static constexpr qint64 unlimitedStock = 1073741824;

    CatalogRow item;
    std::optional<StockRow> stock;
    QStringList barcodes;
    qint64 unsent = 0;

    // What the till may still sell: unlimited when the variant keeps no
    // stock, else the available quantity minus unsent, never below 0.
    qint64 sellable() const;
};

} // namespace pos
