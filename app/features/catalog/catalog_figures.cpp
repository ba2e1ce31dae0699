#include "features/catalog/catalog_figures.h"

#include "features/catalog/catalog_filters.h"

#include <QSet>
#include <algorithm>

namespace pos {

namespace {

template <class Items, class NameOf>
QStringList sortedCategoryNames(const Items& items, NameOf nameOf)
{
    QSet<QString> seen;
    QStringList names;
    for (const auto& item : items) {
        const QString& name = nameOf(item);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    // Code units, not the locale: "Zebra" before "apple".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return names;
}

} // namespace

ProductFigures ProductFigures::of(const QList<Product>& products)
{
    ProductFigures f;
    f.categories = sortedCategoryNames(products, [](const Product& p) -> const QString& { return p.category.name(); });
    f.total = products.size();
    for (const Product& p : products) {
        f.lowStock += p.stock <= 20 ? 1 : 0;
    }
    f.stats = CategoryStat::breakdown(products);
    return f;
}

InventoryFigures InventoryFigures::of(const QList<InventoryItem>& items)
{
    InventoryFigures f;
    f.categories = sortedCategoryNames(items, [](const InventoryItem& i) -> const QString& { return i.category; });
    for (const InventoryItem& i : items) {
        f.available += i.available;
        f.reserved += i.reserved;
        f.inTransit += i.inTransit;
        f.lowStock += inventoryStockStatus(i.available, i.reorderLevel) != StockStatus::inStock ? 1 : 0;
    }
    return f;
}

QStringList stockStatusLabels()
{
    return {label(StockStatus::inStock), label(StockStatus::lowStock), label(StockStatus::outOfStock)};
}

std::optional<StockStatus> stockStatusOfLabel(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (const StockStatus s : {StockStatus::inStock, StockStatus::lowStock, StockStatus::outOfStock}) {
        if (label(s) == *text) {
            return s;
        }
    }
    return std::nullopt;
}

std::optional<QString> labelOfStatus(const std::optional<StockStatus>& status)
{
    return status ? std::optional<QString>(label(*status)) : std::nullopt;
}

} // namespace pos
