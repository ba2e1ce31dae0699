/*
 * Declares a table keyed by the barcode itself, so a barcode leads to one variant while a variant
 * may own several barcodes.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One barcode of a catalog variant, spelled as the backend sent it.
struct CatalogBarcode {
    QString barcode;
    QString variantId;
    // Travels to SQL as 0 or 1, hence the column default "0" for false. No key here limits a
    // variant to one primary barcode.
    bool isPrimary{false};

    bool operator==(const CatalogBarcode&) const = default;
};

struct CatalogBarcodes {
    using Row = CatalogBarcode;
    static constexpr const char* sqlName = "catalog_barcodes";
    static constexpr const char* rowName = "CatalogBarcode";
    static constexpr const char* companionName = "CatalogBarcodesCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::barcode, "barcode", "barcode"),
            col(&Row::variantId, "variant_id", "variantId"), col(&Row::isPrimary, "is_primary", "isPrimary", "0"));
        return c;
    }
    // Holds SQL names, which createTableSql() quotes into the PRIMARY KEY clause.
    static QStringList primaryKey() { return {QStringLiteral("barcode")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using CatalogBarcodesCompanion = Companion<CatalogBarcodes>;

} // namespace pos
