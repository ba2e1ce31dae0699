#include "features/catalog/catalog_views.h"

namespace pos {

Product toProduct(const CatalogEntry& entry)
{
    const CatalogRow& row = entry.item;
    Product p;
    p.variantId = row.id;
    p.barcodes = entry.barcodes;
    p.barcode = row.barcode;
    p.taxRateBps = row.taxRateBps;
    p.name = row.name;
    p.sku = row.sku;
    p.category = ProductCategory::named(row.categoryName);
    p.price = double(row.priceMinor) / 100.0;
    p.taxPercent = Product::percentOf(row.taxRateBps);
    p.stock = (entry.stock ? entry.stock->available : 0) - entry.unsent;
    return p;
}

InventoryItem toInventoryItem(const CatalogEntry& entry)
{
    InventoryItem i;
    i.barcodes = entry.barcodes;
    i.name = entry.item.name;
    i.category = ProductCategory::named(entry.item.categoryName).name();
    i.sku = entry.item.sku;
    i.available = (entry.stock ? entry.stock->available : 0) - entry.unsent;
    if (entry.stock) {
        i.reserved = entry.stock->reserved;
        i.inTransit = entry.stock->inTransit;
        i.reorderLevel = entry.stock->reorderLevel;
    }
    return i;
}

} // namespace pos
