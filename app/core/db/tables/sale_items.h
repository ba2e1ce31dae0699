/*
 * Maps the sale_items table to a row type and a schema type, with an auto-increment id that
 * numbers the lines.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One line of a saved sale, in bill order.
struct SaleItemRow {
    qint64 id{0};
    QString saleId;
    QString variantId;
    // The line carries its own sku, name and price beside the variant id, so it can be shown
    // without looking the variant up.
    QString sku;
    QString name;
    qint64 quantity{0};
    qint64 unitPriceMinor{0};
    qint64 discountMinor{0};
    qint64 taxRateBps{0};
    qint64 taxMinor{0};
    qint64 lineTotalMinor{0};

    bool operator==(const SaleItemRow&) const = default;
};

struct SaleItems {
    using Row = SaleItemRow;
    static constexpr const char* sqlName = "sale_items";
    static constexpr const char* rowName = "SaleItemRow";
    static constexpr const char* companionName = "SaleItemsCompanion";
    static constexpr bool hasRowid = false;

    static const auto& columns()
    {
        // Ids grow in insertion order, so a sale's lines must be inserted in bill order for a sort
        // by id to give that order back.
        static const auto c = std::make_tuple(autoIncrementCol(&Row::id, "id", "id"), col(&Row::saleId, "sale_id", "saleId"),
            col(&Row::variantId, "variant_id", "variantId"), col(&Row::sku, "sku", "sku"), col(&Row::name, "name", "name"),
            col(&Row::quantity, "quantity", "quantity"), col(&Row::unitPriceMinor, "unit_price_minor", "unitPriceMinor"),
            col(&Row::discountMinor, "discount_minor", "discountMinor"), col(&Row::taxRateBps, "tax_rate_bps", "taxRateBps"),
            col(&Row::taxMinor, "tax_minor", "taxMinor"), col(&Row::lineTotalMinor, "line_total_minor", "lineTotalMinor"));
        return c;
    }
    // No key is listed because id is already marked through autoIncrementCol; sale_id is not
    // unique either, so a sale can have many lines.
    static QStringList primaryKey() { return {}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using SaleItemsCompanion = Companion<SaleItems>;

} // namespace pos
