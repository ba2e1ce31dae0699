/*
 * Maps the stock_levels table to a row type and a schema type, with one row per variant.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// A variant's stock figures as the backend last reported them.
struct StockRow {
    QString variantId;
    qint64 available{0};
    qint64 reserved{0};
    qint64 inTransit{0};
    // None means no level is set, which differs from a level of 0; test for a value before
    // comparing it with the available figure.
    std::optional<qint64> reorderLevel;
    QDateTime updatedAt;

    bool operator==(const StockRow&) const = default;
};

struct StockLevels {
    using Row = StockRow;
    static constexpr const char* sqlName = "stock_levels";
    static constexpr const char* rowName = "StockRow";
    static constexpr const char* companionName = "StockLevelsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        // The three quantities pass a default of 0, while reorder_level passes none, so a level
        // left out stays unset instead of turning into 0.
        static const auto c = std::make_tuple(col(&Row::variantId, "variant_id", "variantId"),
            col(&Row::available, "available", "available", "0"), col(&Row::reserved, "reserved", "reserved", "0"),
            col(&Row::inTransit, "in_transit", "inTransit", "0"), col(&Row::reorderLevel, "reorder_level", "reorderLevel"),
            col(&Row::updatedAt, "updated_at", "updatedAt"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("variant_id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using StockLevelsCompanion = Companion<StockLevels>;

} // namespace pos
