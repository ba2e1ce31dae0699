/*
 * Computes the totals, category names and stock counts of the whole catalog, either from mapped
 * models or straight from catalog entries. Both ofCatalog functions go through the entries once,
 * decode a category name only where the text block differs from the previous entry's, and take
 * unsent units off the available stock. The functions at the end translate between stock statuses
 * and the labels of the choice boxes.
 */
#include "features/catalog/catalog_figures.h"

#include "features/catalog/catalog_filters.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace pos {

namespace {

// Collects each name once through the set, then sorts the distinct names only.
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
        // The limit has to agree with productStockStatus, which reports inStock only above 20.
        f.lowStock += p.stock <= 20 ? 1 : 0;
    }
    f.stats = CategoryStat::breakdown(products);
    return f;
}

ProductFigures ProductFigures::ofCatalog(const CatalogList& entries)
{
    // As CategoryStat::breakdown over the mapped products: counted in the
    // order categories first appear, then largest first.
    ProductFigures f;
    // Maps a category to its position in f.stats. A position stays valid when append moves the
    // elements, which a pointer would not.
    QHash<ProductCategory, qsizetype> at;
    const char* lastBlock = nullptr;
    // While this is -1 the first entry is looked up whatever its block pointer is, so f.stats is
    // not indexed while empty.
    qsizetype lastAt = -1;
    for (const CatalogEntry& e : entries) {
        // Entries of one category share its text block: decoded once a run.
        const char* block = e.sharedBlock().constData();
        if (block != lastBlock || lastAt < 0) {
            const ProductCategory category = ProductCategory::named(e.categoryName());
            auto it = at.constFind(category);
            if (it == at.constEnd()) {
                // The size before the append is the new element's position: with two categories
                // known, the third gets 2.
                it = at.insert(category, f.stats.size());
                f.stats.append(CategoryStat{category.name(), 0, category.color()});
            }
            lastAt = *it;
            lastBlock = block;
        }
        ++f.stats[lastAt].count;
        // The subtraction is done before the comparison: 25 available with 6 unsent makes 19,
        // which counts as low.
        f.lowStock += e.stockAvailable() - e.unsent() <= 20 ? 1 : 0;
    }
    f.total = entries.size();
    // The stats hold one element per category, so the names come from them without another pass
    // over the entries.
    f.categories = sortedCategoryNames(f.stats, [](const CategoryStat& s) -> const QString& { return s.name; });
    // A stable sort keeps equal counts in order of first appearance: A 3, B 5, C 3 becomes B, A,
    // C.
    std::stable_sort(
        f.stats.begin(), f.stats.end(), [](const CategoryStat& a, const CategoryStat& b) { return a.count > b.count; });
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
        // Judged by the item's own reorder level, not by the fixed limit of 20 used for products.
        f.lowStock += inventoryStockStatus(i.available, i.reorderLevel) != StockStatus::inStock ? 1 : 0;
    }
    return f;
}

InventoryFigures InventoryFigures::ofCatalog(const CatalogList& entries, std::vector<StockStatus>* statuses)
{
    InventoryFigures f;
    if (statuses) {
        // Emptied first because the caller may pass a used vector; after the loop, statuses[i]
        // belongs to entries[i].
        statuses->clear();
        statuses->reserve(std::size_t(entries.size()));
    }
    QSet<QString> seen;
    const char* lastBlock = nullptr;
    for (const CatalogEntry& e : entries) {
        const char* block = e.sharedBlock().constData();
        // Null also stands for "no entry seen yet", so an entry with a null block is decoded each
        // time.
        if (block != lastBlock || lastBlock == nullptr) {
            const QString name = ProductCategory::named(e.categoryName()).name();
            // A category can come back in a later run, so a different block does not by itself
            // mean a new name.
            if (!seen.contains(name)) {
                seen.insert(name);
                f.categories.append(name);
            }
            lastBlock = block;
        }
        const qint64 available = e.stockAvailable() - e.unsent();
        f.available += available;
        // Stays unset without a stock row, and the entry can then be only in stock or out of
        // stock, not low.
        std::optional<qint64> reorderLevel;
        if (e.hasStockRow()) {
            const std::optional<StockRow> stock = e.stock();
            f.reserved += stock->reserved;
            f.inTransit += stock->inTransit;
            reorderLevel = stock->reorderLevel;
        }
        // The unsent units are already off: 10 available, 4 unsent and a reorder level of 6 give 6
        // <= 6, so lowStock.
        const StockStatus status = inventoryStockStatus(available, reorderLevel);
        f.lowStock += status != StockStatus::inStock ? 1 : 0;
        if (statuses) {
            statuses->push_back(status);
        }
    }
    std::sort(f.categories.begin(), f.categories.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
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
        // Compares with label() itself, the source of the offered options, so a reworded label
        // still finds its status.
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
