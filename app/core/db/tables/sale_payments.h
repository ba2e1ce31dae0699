/*
 * Maps the sale_payments table to a row type and a schema type, with an auto-increment id that
 * keeps the order of insertion.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One payment of a saved sale, in the order taken.
struct SalePaymentRow {
    qint64 id{0};
    QString saleId;
    QString method;
    qint64 amountMinor{0};
    // None says that no reference was given, which stays distinct from an empty text in
    // comparisons.
    std::optional<QString> reference;

    bool operator==(const SalePaymentRow&) const = default;
};

struct SalePayments {
    using Row = SalePaymentRow;
    static constexpr const char* sqlName = "sale_payments";
    static constexpr const char* rowName = "SalePaymentRow";
    static constexpr const char* companionName = "SalePaymentsCompanion";
    static constexpr bool hasRowid = false;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(autoIncrementCol(&Row::id, "id", "id"), col(&Row::saleId, "sale_id", "saleId"),
            col(&Row::method, "method", "method"), col(&Row::amountMinor, "amount_minor", "amountMinor"),
            col(&Row::reference, "reference", "reference"));
        return c;
    }
    // The key is left to the auto-increment id; nothing makes sale_id or method unique, so one
    // sale can be split over several payments, even two of the same method.
    static QStringList primaryKey() { return {}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using SalePaymentsCompanion = Companion<SalePayments>;

} // namespace pos
