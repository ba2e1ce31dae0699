/*
 * Counts products per category in one pass, with a hash from category to row index, then sorts the
 * rows.
 */
#include "models/category_stat.h"

#include <QHash>
#include <algorithm>

namespace pos {

QList<CategoryStat> CategoryStat::breakdown(const QList<Product>& products)
{
    QList<CategoryStat> stats;
    QHash<ProductCategory, qsizetype> at;
    for (const Product& p : products) {
        auto it = at.constFind(p.category);
        if (it == at.constEnd()) {
            // The size before the append is the new row's index: 0 for the first category.
            it = at.insert(p.category, stats.size());
            stats.append(CategoryStat{p.category.name(), 0, p.category.color()});
        }
        ++stats[*it].count;
    }
    std::stable_sort(stats.begin(), stats.end(), [](const CategoryStat& a, const CategoryStat& b) { return a.count > b.count; });
    return stats;
}

} // namespace pos
