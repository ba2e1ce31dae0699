/*
 * Maps the price_list_prices table to a row type and a schema type; WholesaleStore replaces its
 * rows from a feed and reads them back one list at a time.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One quantity break of a variant in a price list.
struct ListPriceRow {
    QString priceListId;
    QString variantId;
    qint64 minQty{0};
    qint64 priceMinor{0};

    bool operator==(const ListPriceRow&) const = default;
};

struct PriceListPrices {
    using Row = ListPriceRow;
    static constexpr const char* sqlName = "price_list_prices";
    static constexpr const char* rowName = "ListPriceRow";
    static constexpr const char* companionName = "PriceListPricesCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::priceListId, "price_list_id", "priceListId"),
            col(&Row::variantId, "variant_id", "variantId"), col(&Row::minQty, "min_qty", "minQty"),
            col(&Row::priceMinor, "price_minor", "priceMinor"));
        return c;
    }
    static QStringList primaryKey()
    {
        // It takes all three columns to tell rows apart: a variant may have breaks at 1 and 10 in
        // the same list, but a second break at 10 collides, which WholesaleStore's INSERT OR
        // REPLACE turns into a replacement.
        return {QStringLiteral("price_list_id"), QStringLiteral("variant_id"), QStringLiteral("min_qty")};
    }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using PriceListPricesCompanion = Companion<PriceListPrices>;

} // namespace pos
