/*
 * Builds made-up catalog items and their stock rows from a running index, so equal arguments give
 * equal rows in every run. Both builders take item i's id from the same function, which ties a
 * stock row to its item.
 */
#pragma once

#include "models/transfer/catalog_page.h"
#include "models/transfer/stock_page.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace pos::bench {

// The catalog the catalog and till benchmarks share: two codes per item,
// 40 categories, one item in ten without stock tracking.
inline QString ean(int i) { return QStringLiteral("890%1").arg(i, 10, 10, QLatin1Char('0')); }

inline QString variantId(int i) { return QStringLiteral("var-%1").arg(i, 6, 10, QLatin1Char('0')); }

inline QList<CatalogItem> makeCatalog(int n)
{
    // The fixed seed draws the same names each run; two items may still draw the same one.
    QRandomGenerator rng(42);
    QList<CatalogItem> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        CatalogItem it;
        it.id = variantId(i);
        // Integer division puts three neighbours in one product: items 3, 4 and 5 share prod-1.
        it.productId = QStringLiteral("prod-%1").arg(i / 3);
        it.sku = QStringLiteral("SKU-%1").arg(i);
        it.name = QStringLiteral("Item %1").arg(rng.bounded(1000000));
        it.productName = it.name;
        it.variantName = QStringLiteral("Default");
        it.barcode = ean(i);
        it.barcodes = {ean(i), QStringLiteral("alt-%1").arg(i)};
        it.hsnCode = QStringLiteral("0401");
        it.categoryId = QStringLiteral("cat-%1").arg(i % 40);
        it.categoryName = QStringLiteral("Category %1").arg(i % 40);
        it.priceMinor = 1000 + i % 5000;
        it.mrpMinor = it.priceMinor + 100;
        it.taxRateBps = 1800;
        it.trackStock = i % 10 != 0;
        items.append(it);
    }
    return items;
}

inline QList<StockLevel> makeStock(int n, const QDateTime& at)
{
    QList<StockLevel> levels;
    levels.reserve(n);
    for (int i = 0; i < n; ++i) {
        StockLevel s;
        s.variantId = variantId(i);
        // Cycles through 0 to 49. Zero falls only on multiples of 50, which makeCatalog leaves
        // untracked, so a tracked item has at least 1.
        s.available = i % 50;
        s.reorderLevel = 5;
        s.updatedAt = at;
        levels.append(s);
    }
    return levels;
}

} // namespace pos::bench
