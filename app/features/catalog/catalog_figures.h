#pragma once

#include "core/db/catalog_list.h"
#include "models/category_stat.h"
#include "models/inventory_item.h"
#include "models/product.h"
#include "models/stock_status.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

namespace pos {

// What the catalog pages show of the whole catalog, whatever the filter:
// worked out once per catalog change, never per keystroke.
struct ProductFigures {
    QStringList categories; // distinct names, plain code-unit order
    qint64 total = 0;
    qint64 lowStock = 0; // at most 20 in stock, out of stock included
    QList<CategoryStat> stats;

    static ProductFigures of(const QList<Product>& products);
    // The same of the entries as the products page maps them, without mapping.
    static ProductFigures ofCatalog(const CatalogList& entries);
};

struct InventoryFigures {
    QStringList categories;
    qint64 available = 0; // negative stocks lower it
    qint64 reserved = 0;
    qint64 inTransit = 0;
    qint64 lowStock = 0; // every item not in stock

    static InventoryFigures of(const QList<InventoryItem>& items);
    // Unpacking a stock row is dear: each entry's status by the inventory
    // rule is handed out in `statuses` from the same pass.
    static InventoryFigures ofCatalog(const CatalogList& entries, std::vector<StockStatus>* statuses = nullptr);
};

// The stock-status boxes' options, in this order, and what a chosen label
// sets (the first status with that label; none for anything else).
QStringList stockStatusLabels();
std::optional<StockStatus> stockStatusOfLabel(const std::optional<QString>& label);
std::optional<QString> labelOfStatus(const std::optional<StockStatus>& status);

} // namespace pos
