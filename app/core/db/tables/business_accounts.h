/*
 * Ties a plain row record to its SQL table through one tuple of columns. The templates of table.h
 * walk that tuple to create the table, to build rows from query results and to write change sets.
 * They see only what columns() lists, so a field added to the record alone is neither stored nor
 * read.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// A business (credit) account of the branch, as the wholesale feed sent it.
struct BusinessAccountRow {
    QString id;
    QString customerId;
    QString accountCode;
    QString legalName;
    std::optional<QString> gstin;
    std::optional<QString> stateCode;
    std::optional<QString> priceListId;
    // Unset is stored as NULL, which keeps an account without a limit value apart from one whose
    // limit is 0.
    std::optional<qint64> creditLimitMinor;
    qint64 creditDays{0};
    QString status;
    std::optional<QString> holdReason;
    QString customerName;
    std::optional<QString> phone;

    bool operator==(const BusinessAccountRow&) const = default;
};

struct BusinessAccounts {
    using Row = BusinessAccountRow;
    static constexpr const char* sqlName = "business_accounts";
    static constexpr const char* rowName = "BusinessAccountRow";
    static constexpr const char* companionName = "BusinessAccountsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        // The optional fourth argument is SQL text, so a text default brings its own quotes. It
        // applies only where an insert leaves the column absent: Companion::fromRow() marks every
        // column present, so an empty status is written as it is, not as 'active'.
        static const auto c = std::make_tuple(col(&Row::id, "id", "id"), col(&Row::customerId, "customer_id", "customerId"),
            col(&Row::accountCode, "account_code", "accountCode"), col(&Row::legalName, "legal_name", "legalName"),
            col(&Row::gstin, "gstin", "gstin"), col(&Row::stateCode, "state_code", "stateCode"),
            col(&Row::priceListId, "price_list_id", "priceListId"),
            col(&Row::creditLimitMinor, "credit_limit_minor", "creditLimitMinor"),
            col(&Row::creditDays, "credit_days", "creditDays", "0"), col(&Row::status, "status", "status", "'active'"),
            col(&Row::holdReason, "hold_reason", "holdReason"), col(&Row::customerName, "customer_name", "customerName", "''"),
            col(&Row::phone, "phone", "phone"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using BusinessAccountsCompanion = Companion<BusinessAccounts>;

} // namespace pos
