/*
 * Maps the terminal_config table to a row type and a schema type. TerminalConfigStore writes and
 * watches the row, WholesaleStore sets its wholesale version, and TillModulesNotifier follows its
 * modules text.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// The single row that binds this till to its terminal; no row means unpaired.
struct TerminalConfig {
    // TerminalConfigStore writes 1 here every time, so a later save meets the same key and updates
    // the row instead of adding one.
    qint64 id{0};
    QString terminalId;
    QString tenantId;
    QString branchId;
    QString branchName;
    // Survives a new save for the same terminal id; a different terminal id brings a new pairing
    // time.
    QDateTime pairedAt;
    std::optional<QDateTime> lastSyncAt;
    QString installId;
    QString code;
    QString name;
    QString branchCode;
    QString tenantName;
    std::optional<QString> legalName;
    QString currency;
    QString timezone;
    QString branchJson;
    // This and the two stock times below are set to null when another terminal is paired, so that
    // everything is pulled again.
    std::optional<qint64> catalogVersion;
    std::optional<QDateTime> stockSince;
    std::optional<QDateTime> stockFullAt;
    // Saved as the larger of the local and the backend's counter: with 120 here and 115 from the
    // backend it stays 120, so numbers already used are not handed out again.
    qint64 invoiceCounter{0};
    bool pricesIncludeTax{false};
    bool wholesaleEnabled{false};
    // Written in the same transaction as the wholesale tables, and none once wholesale is switched
    // off.
    std::optional<QString> wholesaleVersion;
    QString brandingJson;
    std::optional<QString> logoPath;
    QString modulesJson;

    bool operator==(const TerminalConfig&) const = default;
};

struct TerminalConfigs {
    using Row = TerminalConfig;
    // Singular, unlike the type's name. The SQL and the watch in TerminalConfigStore spell out
    // this table name themselves and must change with it.
    static constexpr const char* sqlName = "terminal_config";
    static constexpr const char* rowName = "TerminalConfig";
    static constexpr const char* companionName = "TerminalConfigsCompanion";
    static constexpr bool hasRowid = false;

    static const auto& columns()
    {
        // The defaults are SQL text, so strings carry their own single quotes. They differ from
        // the member initialisers in places: prices_include_tax defaults to 1, while a fresh
        // TerminalConfig holds false.
        static const auto c = std::make_tuple(col(&Row::id, "id", "id", "1"), col(&Row::terminalId, "terminal_id", "terminalId"),
            col(&Row::tenantId, "tenant_id", "tenantId"), col(&Row::branchId, "branch_id", "branchId"),
            col(&Row::branchName, "branch_name", "branchName"), col(&Row::pairedAt, "paired_at", "pairedAt"),
            col(&Row::lastSyncAt, "last_sync_at", "lastSyncAt"), col(&Row::installId, "install_id", "installId"),
            col(&Row::code, "code", "code", "''"), col(&Row::name, "name", "name", "''"),
            col(&Row::branchCode, "branch_code", "branchCode", "''"), col(&Row::tenantName, "tenant_name", "tenantName", "''"),
            col(&Row::legalName, "legal_name", "legalName"), col(&Row::currency, "currency", "currency", "'INR'"),
            col(&Row::timezone, "timezone", "timezone", "'Asia/Kolkata'"),
            col(&Row::branchJson, "branch_json", "branchJson", "'{}'"),
            col(&Row::catalogVersion, "catalog_version", "catalogVersion"), col(&Row::stockSince, "stock_since", "stockSince"),
            col(&Row::stockFullAt, "stock_full_at", "stockFullAt"),
            col(&Row::invoiceCounter, "invoice_counter", "invoiceCounter", "0"),
            col(&Row::pricesIncludeTax, "prices_include_tax", "pricesIncludeTax", "1"),
            col(&Row::wholesaleEnabled, "wholesale_enabled", "wholesaleEnabled", "0"),
            col(&Row::wholesaleVersion, "wholesale_version", "wholesaleVersion"),
            col(&Row::brandingJson, "branding_json", "brandingJson", "'{}'"), col(&Row::logoPath, "logo_path", "logoPath"),
            col(&Row::modulesJson, "modules_json", "modulesJson", "'{}'"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using TerminalConfigsCompanion = Companion<TerminalConfigs>;

} // namespace pos
