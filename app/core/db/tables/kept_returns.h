#pragma once

#include "core/db/table.h"

namespace pos {

// A return or exchange sent to the office whose answer never came: sent
// again, byte for byte, until the office books or refuses it.
struct KeptReturnRow {
    QString eventId; // the booking's "event_id"
    QDateTime createdAt;
    QString bodyJson; // the request body exactly as it was sent
    std::optional<qint64> invoiceSequence; // the number an exchange reserved
    std::optional<QString> saleJson; // the replacement sale to record once booked
    // Set before the first request goes out: from then on only the office's
    // own refusal settles it as refused.
    std::optional<QDateTime> sentAt;

    bool operator==(const KeptReturnRow&) const = default;
};

struct KeptReturns {
    using Row = KeptReturnRow;
    static constexpr const char* sqlName = "kept_returns";
    static constexpr const char* rowName = "KeptReturnRow";
    static constexpr const char* companionName = "KeptReturnsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c
            = std::make_tuple(col(&Row::eventId, "event_id", "eventId"), col(&Row::createdAt, "created_at", "createdAt"),
                col(&Row::bodyJson, "body_json", "bodyJson"), col(&Row::invoiceSequence, "invoice_sequence", "invoiceSequence"),
                col(&Row::saleJson, "sale_json", "saleJson"), col(&Row::sentAt, "sent_at", "sentAt"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("event_id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using KeptReturnsCompanion = Companion<KeptReturns>;

} // namespace pos
