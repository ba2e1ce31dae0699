#pragma once

#include "features/catalog/list_filter.h"
#include "models/inventory_item.h"
#include "models/product.h"

#include <QList>
#include <QStringList>

namespace pos {

// The search test of the catalog pages, the cart and the labels page: the
// trimmed query, ignoring case, within the name, the SKU or any barcode.
// An empty query matches everything.
bool matchesQuery(const QString& query, const QStringList& barcodes, const QString& name, const QString& sku);

// Products page: above 20 in stock, 1 to 20 low, 0 or below out.
StockStatus productStockStatus(qint64 stock);
// Inventory page: low when at or below a set reorder level.
StockStatus inventoryStockStatus(qint64 stock, const std::optional<qint64>& reorderLevel);

// The items passing query, category and status, in the given order.
QList<Product> filterProducts(const QList<Product>& products, const ListFilter& filter);
QList<InventoryItem> filterInventory(const QList<InventoryItem>& items, const ListFilter& filter);

} // namespace pos
