/*
 * Decides which products and inventory items a list filter lets through. Both filter functions
 * hand their fields to passes, which joins the query, category and status tests; they differ in
 * the stock rule that supplies the status.
 */
#include "features/catalog/catalog_filters.h"

namespace pos {

bool matchesQuery(const QString& query, const QStringList& barcodes, const QString& name, const QString& sku)
{
    // Trimming comes before the empty test, so a query of blanks matches everything; blanks inside
    // the query stay and must match.
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) {
        return true;
    }
    if (name.toLower().contains(q) || sku.toLower().contains(q)) {
        return true;
    }
    for (const QString& code : barcodes) {
        if (code.toLower().contains(q)) {
            return true;
        }
    }
    return false;
}

StockStatus productStockStatus(qint64 stock)
{
    if (stock > 20) {
        return StockStatus::inStock;
    }
    return stock >= 1 ? StockStatus::lowStock : StockStatus::outOfStock;
}

StockStatus inventoryStockStatus(qint64 stock, const std::optional<qint64>& reorderLevel)
{
    // Tested before the reorder level, so 0 units with a level of 5 is out of stock and not low.
    if (stock <= 0) {
        return StockStatus::outOfStock;
    }
    // With a level of 5, 5 units are low and 6 are in stock.
    return reorderLevel && stock <= *reorderLevel ? StockStatus::lowStock : StockStatus::inStock;
}

namespace {

bool passes(const ListFilter& filter, const QStringList& barcodes, const QString& name, const QString& sku,
    const QString& category, StockStatus status)
{
    // An unset category or status lets anything through; a set one must be equal, and for the
    // category that includes case.
    return matchesQuery(filter.query, barcodes, name, sku) && (!filter.category || *filter.category == category)
        && (!filter.status || *filter.status == status);
}

} // namespace

QList<Product> filterProducts(const QList<Product>& products, const ListFilter& filter)
{
    QList<Product> out;
    for (const Product& p : products) {
        if (passes(filter, p.barcodes, p.name, p.sku, p.category.name(), productStockStatus(p.stock))) {
            out.append(p);
        }
    }
    return out;
}

QList<InventoryItem> filterInventory(const QList<InventoryItem>& items, const ListFilter& filter)
{
    QList<InventoryItem> out;
    for (const InventoryItem& i : items) {
        if (passes(filter, i.barcodes, i.name, i.sku, i.category, inventoryStockStatus(i.available, i.reorderLevel))) {
            out.append(i);
        }
    }
    return out;
}

} // namespace pos
