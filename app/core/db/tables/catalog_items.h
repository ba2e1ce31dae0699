/*
 * Describes the catalog table once, as a row record and a matching column tuple, from which
 * table.h derives the SQL, the row mapping and the change sets. The id is the sole key; neither
 * sku nor barcode is declared unique, so lookups by them must allow for several rows.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One sellable variant of the branch's catalog.
struct CatalogRow {
    QString id;
    QString productId;
    QString sku;
    QString name;
    QString productName;
    QString variantName;
    std::optional<QString> barcode;
    std::optional<QString> hsnCode;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    qint64 priceMinor{0};
    // NULL means no value was given, which differs from a stored 0.
    std::optional<qint64> mrpMinor;
    qint64 taxRateBps{0};
    bool trackStock{false};
    std::optional<QString> imageUrl;

    bool operator==(const CatalogRow&) const = default;
};

struct CatalogItems {
    using Row = CatalogRow;
    static constexpr const char* sqlName = "catalog_items";
    static constexpr const char* rowName = "CatalogRow";
    static constexpr const char* companionName = "CatalogItemsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        // The order matters within a running program: a column's place is its slot in Companion
        // and its bit in presentMask(). With price_minor at index 10 and mrp_minor at 11, a change
        // set of just these two gives 1024 + 2048 = 3072. The mask holds at most 64 columns.
        static const auto c = std::make_tuple(col(&Row::id, "id", "id"), col(&Row::productId, "product_id", "productId"),
            col(&Row::sku, "sku", "sku"), col(&Row::name, "name", "name"), col(&Row::productName, "product_name", "productName"),
            col(&Row::variantName, "variant_name", "variantName"), col(&Row::barcode, "barcode", "barcode"),
            col(&Row::hsnCode, "hsn_code", "hsnCode"), col(&Row::categoryId, "category_id", "categoryId"),
            col(&Row::categoryName, "category_name", "categoryName"), col(&Row::priceMinor, "price_minor", "priceMinor"),
            col(&Row::mrpMinor, "mrp_minor", "mrpMinor"), col(&Row::taxRateBps, "tax_rate_bps", "taxRateBps", "0"),
            col(&Row::trackStock, "track_stock", "trackStock", "0"), col(&Row::imageUrl, "image_url", "imageUrl"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using CatalogItemsCompanion = Companion<CatalogItems>;

} // namespace pos
