#pragma once

#include "core/db/tables/price_list_prices.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace pos {

// The quantity breaks of one price list by variant: each variant's breaks
// in ascending minimum quantity, the variants in the order of their first
// break.
struct ListPrices {
    QStringList variantIds;
    QHash<QString, QList<ListPriceRow>> byVariant;

    bool isEmpty() const { return variantIds.isEmpty(); }
    qsizetype size() const { return variantIds.size(); }
    // Empty for a variant the list does not price.
    QList<ListPriceRow> breaksOf(const QString& variantId) const { return byVariant.value(variantId); }

    void append(const ListPriceRow& row)
    {
        auto it = byVariant.find(row.variantId);
        if (it == byVariant.end()) {
            variantIds.append(row.variantId);
            it = byVariant.insert(row.variantId, {});
        }
        it->append(row);
    }
};

} // namespace pos
