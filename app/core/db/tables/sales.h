/*
 * Maps the sales table to a row type and a schema type, with the id as its key and the invoice
 * number as a second unique column.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One saved sale. Never changed after saving except uploaded_at.
struct SaleRow {
    QString id;
    QString invoiceNumber;
    QDateTime createdAt;
    QString cashierId;
    // Kept beside the id, so the sale still shows this name if the cashier's row in users changes
    // or goes.
    QString cashierName;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> notes;
    bool pricesIncludeTax{false};
    qint64 subtotalMinor{0};
    qint64 discountMinor{0};
    qint64 taxMinor{0};
    qint64 totalMinor{0};
    // None means no queue entry is linked; a plain 0 could not be told from an id.
    std::optional<qint64> outboxId;
    std::optional<QDateTime> uploadedAt;
    std::optional<QString> customerAccountId;
    std::optional<QString> customerLegalName;
    std::optional<QString> customerGstin;

    bool operator==(const SaleRow&) const = default;
};

struct Sales {
    using Row = SaleRow;
    static constexpr const char* sqlName = "sales";
    static constexpr const char* rowName = "SaleRow";
    static constexpr const char* companionName = "SalesCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        // No column here passes a default, not even prices_include_tax, for which price_lists
        // gives 0, so whoever writes a sale has to state its flag and totals.
        static const auto c = std::make_tuple(col(&Row::id, "id", "id"),
            col(&Row::invoiceNumber, "invoice_number", "invoiceNumber"), col(&Row::createdAt, "created_at", "createdAt"),
            col(&Row::cashierId, "cashier_id", "cashierId"), col(&Row::cashierName, "cashier_name", "cashierName"),
            col(&Row::customerName, "customer_name", "customerName"), col(&Row::customerPhone, "customer_phone", "customerPhone"),
            col(&Row::notes, "notes", "notes"), col(&Row::pricesIncludeTax, "prices_include_tax", "pricesIncludeTax"),
            col(&Row::subtotalMinor, "subtotal_minor", "subtotalMinor"),
            col(&Row::discountMinor, "discount_minor", "discountMinor"), col(&Row::taxMinor, "tax_minor", "taxMinor"),
            col(&Row::totalMinor, "total_minor", "totalMinor"), col(&Row::outboxId, "outbox_id", "outboxId"),
            col(&Row::uploadedAt, "uploaded_at", "uploadedAt"),
            col(&Row::customerAccountId, "customer_account_id", "customerAccountId"),
            col(&Row::customerLegalName, "customer_legal_name", "customerLegalName"),
            col(&Row::customerGstin, "customer_gstin", "customerGstin"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    // A second sale with the same invoice number is refused even under a different id.
    // TerminalConfigStore therefore starts a new terminal's counter past the numbers already
    // stored, and its range search on invoice_number is served by the index behind this key.
    static QList<QStringList> uniqueKeys() { return {QStringList{QStringLiteral("invoice_number")}}; }
};

using SalesCompanion = Companion<Sales>;

} // namespace pos
