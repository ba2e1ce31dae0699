#include "core/db/schema.h"

#include "core/db/connection.h"
#include "core/db/tables/all_tables.h"

namespace pos {

void Schema::create(Connection& c)
{
    std::apply([&](auto... table) { (c.exec(createTableSql<decltype(table)>()), ...); }, AllTables{});
    createIndexes(c);
}

void Schema::createIndexes(Connection& c)
{
    // The barcodes of each catalog row, read once per row by the catalog list.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"catalog_barcodes_variant\" ON \"catalog_barcodes\" (\"variant_id\");"));
    // The case-blind barcode lookup compares upper(barcode).
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"catalog_barcodes_upper\" ON \"catalog_barcodes\" (upper(\"barcode\"));"));
    // The quantity sold but not yet uploaded: per variant for a single
    // lookup, and from the few unsent sales for the whole catalog list.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sale_items_variant\" ON \"sale_items\" (\"variant_id\");"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sale_items_sale\" ON \"sale_items\" (\"sale_id\");"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sales_uploaded_at\" ON \"sales\" (\"uploaded_at\");"));
    // The newest sale for a reprint, and the sync log's newest first. A
    // sale is looked up by its number through the unique key's own index.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sales_created_at\" ON \"sales\" (\"created_at\");"));
    // The dashboard's sales series adds up a year of sales by time: from
    // this index alone, without reading each sale's row.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sales_created_total\" ON \"sales\" (\"created_at\", \"total_minor\", "
                          "\"outbox_id\");"));
    // A lookup's unsent quantity starts from the few sales not uploaded (this
    // index holds only them) and finds the variant's lines in each without
    // reading the table, so its cost follows the unsent sales, not history.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sales_unsent\" ON \"sales\" (\"id\", \"outbox_id\") "
                          "WHERE \"uploaded_at\" IS NULL;"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sale_items_sale_variant\" ON \"sale_items\" (\"sale_id\", "
                          "\"variant_id\", \"quantity\");"));
    // The payments of one sale, read when a saved sale is opened again.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sale_payments_sale\" ON \"sale_payments\" (\"sale_id\");"));
    // The queue is read by status after every sale; without these each read
    // walks every entry's payload pages.
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sync_outbox_status\" ON \"sync_outbox\" (\"status\");"));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"sync_outbox_unscrubbed\" ON \"sync_outbox\" (\"status\", \"sent_at\") "
                          "WHERE \"payload_json\" <> '{}';"));
}

namespace {

template <class Table>
void createTable(Connection& c)
{
    c.exec(createTableSql<Table>());
}

template <class Table>
void dropTable(Connection& c)
{
    c.exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\";").arg(QLatin1String(Table::sqlName)));
}

// Adds a column with its current definition, so an upgraded file ends up
// with the same column as a new one.
template <class Table, class Member>
void addColumn(Connection& c, Member Table::Row::*member)
{
    const QString definition = columnDefinition<Table>(member);
    if (definition.isEmpty()) {
        throw DatabaseException(QStringLiteral("No column declared for this member of %1").arg(QLatin1String(Table::sqlName)));
    }
    c.exec(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2;").arg(QLatin1String(Table::sqlName), definition));
}

} // namespace

void Schema::upgrade(Connection& c, int from)
{
    // Each step brings what one version added. A table made by a step already
    // has all its current columns, so later steps only add columns to tables
    // that existed before the upgrade began. The steps are not safe to repeat:
    // the caller runs them and the new version in one transaction.
    using TC = TerminalConfig;
    if (from < 2) {
        addColumn<TerminalConfigs>(c, &TC::code);
        addColumn<TerminalConfigs>(c, &TC::name);
        addColumn<TerminalConfigs>(c, &TC::branchCode);
        addColumn<TerminalConfigs>(c, &TC::tenantName);
        addColumn<TerminalConfigs>(c, &TC::legalName);
        addColumn<TerminalConfigs>(c, &TC::currency);
        addColumn<TerminalConfigs>(c, &TC::timezone);
        addColumn<TerminalConfigs>(c, &TC::branchJson);
        addColumn<Users>(c, &AppUser::pinScheme);
        addColumn<Users>(c, &AppUser::pinIterations);
        addColumn<Users>(c, &AppUser::pinVersion);
        addColumn<Users>(c, &AppUser::permissionsJson);
        createTable<PinAttempts>(c);
        // Old rows have no PIN verifier the till can check; the next sync
        // or pairing brings the cashiers back.
        c.deleteAll<Users>();
    }
    if (from < 3) {
        createTable<CatalogItems>(c);
    }
    if (from < 4) {
        // The first catalog table had another shape; start it again empty
        // (catalog_version stays NULL, so the next sync pulls it whole).
        dropTable<CatalogItems>(c);
        createTable<CatalogItems>(c);
        createTable<CatalogBarcodes>(c);
        createTable<StockLevels>(c);
        addColumn<TerminalConfigs>(c, &TC::catalogVersion);
        addColumn<TerminalConfigs>(c, &TC::stockSince);
        addColumn<TerminalConfigs>(c, &TC::stockFullAt);
    }
    if (from < 5) {
        createTable<Sales>(c);
        createTable<SaleItems>(c);
        createTable<SalePayments>(c);
        createTable<HeldBills>(c);
        addColumn<TerminalConfigs>(c, &TC::invoiceCounter);
        addColumn<TerminalConfigs>(c, &TC::pricesIncludeTax);
    }
    if (from < 6) {
        addColumn<SyncOutbox>(c, &OutboxEntry::lastError);
        addColumn<SyncOutbox>(c, &OutboxEntry::sentAt);
    }
    if (from < 7) {
        addColumn<SyncOutbox>(c, &OutboxEntry::flagsJson);
        addColumn<SyncOutbox>(c, &OutboxEntry::serverRef);
    }
    if (from < 8) {
        addColumn<TerminalConfigs>(c, &TC::wholesaleEnabled);
        addColumn<TerminalConfigs>(c, &TC::wholesaleVersion);
        createTable<BusinessAccounts>(c);
        createTable<PriceLists>(c);
        createTable<PriceListPrices>(c);
        // Only a sales table from before this upgrade lacks the account
        // columns; one made by the step for version 5 has them already.
        if (from > 4) {
            addColumn<Sales>(c, &SaleRow::customerAccountId);
            addColumn<Sales>(c, &SaleRow::customerLegalName);
            addColumn<Sales>(c, &SaleRow::customerGstin);
        }
    }
    if (from < 9) {
        createTable<DevicePrefs>(c);
    }
    if (from < 10) {
        addColumn<TerminalConfigs>(c, &TC::brandingJson);
        addColumn<TerminalConfigs>(c, &TC::logoPath);
    }
    if (from < 11) {
        addColumn<TerminalConfigs>(c, &TC::modulesJson);
    }
    if (from < 12) {
        createTable<HardwareEvents>(c);
    }
    // A table made by the step for version 5 has the column already.
    if (from < 13 && from > 4) {
        addColumn<HeldBills>(c, &HeldBillRow::recalledAt);
    }
    if (from < 14) {
        createTable<KeptReturns>(c);
    }
    if (from < 15 && from > 13) {
        addColumn<KeptReturns>(c, &KeptReturnRow::sentAt);
        // Kept before they were first sent, so each may have gone out.
        c.exec(QStringLiteral("UPDATE \"kept_returns\" SET \"sent_at\" = \"created_at\";"));
    }
    if (from < 16) {
        createTable<KeptOfficeWrites>(c);
    }
    // Tables made or kept by the steps get the same lookup indexes as a new
    // file; a file from a newer program is left as it is.
    if (from < version) {
        createIndexes(c);
    }
}

} // namespace pos
