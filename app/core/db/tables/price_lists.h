/*
 * Maps the price_lists table to a row type and a schema type, with the id as its key.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// A wholesale price list.
struct PriceListRow {
    // WholesaleStore builds this row by position, so the member order matters: id and name are
    // both QString, and a swap would still compile.
    QString id;
    QString name;
    bool pricesIncludeTax{false};

    bool operator==(const PriceListRow&) const = default;
};

struct PriceLists {
    using Row = PriceListRow;
    static constexpr const char* sqlName = "price_lists";
    static constexpr const char* rowName = "PriceListRow";
    static constexpr const char* companionName = "PriceListsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::id, "id", "id"), col(&Row::name, "name", "name"),
            col(&Row::pricesIncludeTax, "prices_include_tax", "pricesIncludeTax", "0"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using PriceListsCompanion = Companion<PriceLists>;

} // namespace pos
