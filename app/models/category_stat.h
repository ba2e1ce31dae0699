#pragma once

#include "models/product.h"

#include <QList>

namespace pos {

// One row of the products page's category breakdown.
struct CategoryStat {
    QString name;
    qint64 count = 0;
    Rgb color;

    // Products counted per category, largest count first (ties keep the
    // order in which the categories first appear).
    static QList<CategoryStat> breakdown(const QList<Product>& products);
};

} // namespace pos
