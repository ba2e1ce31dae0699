/*
 * Maps one catalog entry to a row of the products or inventory page. Both go through
 * ProductCategory::named, so the two pages name a category alike.
 */
#include "features/catalog/catalog_views.h"

namespace pos {

Product toProduct(const CatalogEntry& entry)
{
    const CatalogRow row = entry.item();
    Product p;
    p.variantId = row.id;
    p.barcodes = entry.barcodes();
    p.barcode = row.barcode;
    p.taxRateBps = row.taxRateBps;
    p.name = row.name;
    p.sku = row.sku;
    p.category = ProductCategory::named(row.categoryName);
    // 12345 minor units become 123.45.
    p.price = double(row.priceMinor) / 100.0;
    p.taxPercent = Product::percentOf(row.taxRateBps);
    p.stock = entry.stockAvailable() - entry.unsent();
    return p;
}

InventoryItem toInventoryItem(const CatalogEntry& entry)
{
    InventoryItem i;
    i.barcodes = entry.barcodes();
    i.name = entry.name();
    i.category = ProductCategory::named(entry.categoryName()).name();
    i.sku = entry.sku();
    i.available = entry.stockAvailable() - entry.unsent();
    // Without a stock row these three keep the item's defaults, while available is still set.
    if (const std::optional<StockRow> stock = entry.stock()) {
        i.reserved = stock->reserved;
        i.inTransit = stock->inTransit;
        i.reorderLevel = stock->reorderLevel;
    }
    return i;
}

} // namespace pos
