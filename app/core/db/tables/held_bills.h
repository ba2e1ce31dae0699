#pragma once

#include "core/db/table.h"

namespace pos {

// A parked cart, kept until the bill is paid, held again, cleared or
// discarded; recalling it only marks it as taken into the cart.
struct HeldBillRow {
    QString id;
    QDateTime createdAt;
    QString label;
    QString payloadJson;
    // Set while this run's cart holds the bill; cleared at every start.
    std::optional<QDateTime> recalledAt;

    bool operator==(const HeldBillRow&) const = default;
};

struct HeldBills {
    using Row = HeldBillRow;
    static constexpr const char* sqlName = "held_bills";
    static constexpr const char* rowName = "HeldBillRow";
    static constexpr const char* companionName = "HeldBillsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::id, "id", "id"), col(&Row::createdAt, "created_at", "createdAt"),
            col(&Row::label, "label", "label"), col(&Row::payloadJson, "payload_json", "payloadJson"),
            col(&Row::recalledAt, "recalled_at", "recalledAt"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using HeldBillsCompanion = Companion<HeldBills>;

} // namespace pos
