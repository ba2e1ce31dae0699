/*
 * Builds database files as older schema versions would have left them, opens each through AppDb
 * and compares the upgraded schema with that of a newly created file, then checks which rows and
 * values survived. The old files are derived from today's table definitions minus what the history
 * in bornIn and kAdded says came later. A new table or column therefore has to be entered there,
 * or old files would be built with it already in place. Raw connections write and inspect the same
 * file with the same key, each in its own scope, while AppDb is not holding it.
 */
#include "core/db/app_db.h"
#include "core/db/schema.h"
#include "core/storage/memory_secret_backend.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/db_support.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::runNow;

namespace {

// Shared by openRaw, which writes the old files, and by the secret that init stores. The two have
// to match, or AppDb could not read what buildFile wrote.
const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// The file's history: the version that first had each table, and the
// columns each version added to a table that already existed.
int bornIn(const QString& table)
{
    // A table that is not listed counts as present since version 1. That is right for
    // terminal_config, users and sync_outbox, but a new table left out would appear in every old
    // file, and no test would notice that the upgrade fails to create it.
    static const QHash<QString, int> born = {{"pin_attempts", 2}, {"catalog_items", 3}, {"catalog_barcodes", 4},
        {"stock_levels", 4}, {"sales", 5}, {"sale_items", 5}, {"sale_payments", 5}, {"held_bills", 5}, {"business_accounts", 8},
        {"price_lists", 8}, {"price_list_prices", 8}, {"device_prefs", 9}, {"hardware_events", 12}, {"kept_returns", 14},
        {"kept_office_writes", 16}};
    return born.value(table, 1);
}

// What one version added to one table; the version is the first whose files have the columns. A
// table can have several entries, as terminal_config does.
struct Added {
    int version;
    QString table;
    QStringList columns;
};

// Names are compared as text with the column's sqlName, so a misspelled one is simply never found
// and the column stays in the old files. Example: terminal_config at version 8 lacks only
// branding_json, logo_path and modules_json, because the entries for 10 and 11 are the ones above
// 8.
const QList<Added> kAdded = {
    {2, "terminal_config", {"code", "name", "branch_code", "tenant_name", "legal_name", "currency", "timezone", "branch_json"}},
    {2, "users", {"pin_scheme", "pin_iterations", "pin_version", "permissions_json"}},
    {4, "terminal_config", {"catalog_version", "stock_since", "stock_full_at"}},
    {5, "terminal_config", {"invoice_counter", "prices_include_tax"}},
    {6, "sync_outbox", {"last_error", "sent_at"}},
    {7, "sync_outbox", {"flags_json", "server_ref"}},
    {8, "terminal_config", {"wholesale_enabled", "wholesale_version"}},
    {8, "sales", {"customer_account_id", "customer_legal_name", "customer_gstin"}},
    {10, "terminal_config", {"branding_json", "logo_path"}},
    {11, "terminal_config", {"modules_json"}},
    {13, "held_bills", {"recalled_at"}},
    {15, "kept_returns", {"sent_at"}},
};

// The table as a file at version v held it: today's definition without the
// columns that came later. The first catalog table had another shape.
template <class Table>
void createAsOf(Connection& c, int v)
{
    const QString name = QLatin1String(Table::sqlName);
    // Nothing is created for a table the version did not know, which leaves that work to the
    // upgrade.
    if (bornIn(name) > v) {
        return;
    }
    // Only version 3 had this shape. From version 4 on the table is built from today's definition
    // like the others.
    if (name == QLatin1String("catalog_items") && v == 3) {
        c.exec(QStringLiteral(
            "CREATE TABLE catalog_items (id TEXT NOT NULL PRIMARY KEY, title TEXT NOT NULL, price INTEGER NOT NULL)"));
        return;
    }
    QStringList later;
    for (const auto& a : kAdded) {
        if (a.table == name && a.version > v) {
            later += a.columns;
        }
    }
    // The old CREATE statement is made by cutting text out of the current one. The leading comma
    // and space mean that a column can be cut unless it comes first in the table. The check before
    // each cut matters because remove does nothing when the text is not found, and the old file
    // would then silently hold a newer column.
    QString sql = createTableSql<Table>();
    forEachColumn<Table>([&](const auto& col) {
        if (later.contains(QLatin1String(col.sqlName))) {
            QVERIFY(sql.contains(QStringLiteral(", ") + col.definition()));
            sql.remove(QStringLiteral(", ") + col.definition());
        }
    });
    c.exec(sql);
}

// One row straight from the column types of a table as it stands.
void insertAnyRow(Connection& c, const QString& table)
{
    // In the rows of table_info, field 1 is the column name and field 2 its type. TEXT columns get
    // 'x' and the others 1, which also satisfies NOT NULL and 0-or-1 checks. Nullable columns are
    // filled too, and the upgrade test relies on these values when it reads sales, kept returns
    // and held bills.
    QStringList cols, vals;
    c.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), {}, [&](const ResultRow& r) {
        cols << QLatin1Char('"') + r.text(1) + QLatin1Char('"');
        vals << (r.text(2) == QLatin1String("TEXT") ? QStringLiteral("'x'") : QStringLiteral("1"));
    });
    c.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(','), vals.join(',')));
}

QStringList tableNames(Connection& c)
{
    // SQLite maintains sqlite_sequence itself for AUTOINCREMENT keys, so it is no table of the
    // schema and must not get a filler row from buildFile.
    QStringList names;
    c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"), {},
        [&](const ResultRow& r) { names << r.text(0); });
    return names;
}

// Every column of every table (name, type, NOT NULL, default, key
// position), and the indexes beyond the keys.
QMap<QString, QStringList> schemaOf(Connection& c)
{
    // Columns are listed in table order, so an upgraded table has to match a new one in the order
    // of its columns as well. CHECK constraints do not show up in table_info and need a test of
    // their own.
    QMap<QString, QStringList> schema;
    for (const auto& t : tableNames(c)) {
        c.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t), {}, [&](const ResultRow& r) {
            schema[t] << QStringList{r.text(1), r.text(2), r.text(3), r.isNull(4) ? QStringLiteral("<none>") : r.text(4),
                r.text(5)}
                             .join('|');
        });
    }
    // Indexes that SQLite makes for primary keys and UNIQUE constraints have no SQL text, and the
    // NULL test leaves them out. The rest go under a key that is no table name, which loops over
    // the tables have to skip.
    c.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"), {},
        [&](const ResultRow& r) { schema[QStringLiteral("(indexes)")] << r.text(0); });
    return schema;
}

qint64 count(Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))->toInteger();
}

std::unique_ptr<Connection> openRaw(const QString& path)
{
    // The key has to be set before anything else touches the file. This connection bypasses AppDb,
    // so it runs no upgrade and shows the file exactly as it is.
    auto c = Connection::open(path);
    c->exec(QStringLiteral("PRAGMA key = '%1';").arg(kKey));
    return c;
}

// A whole number of seconds, so the time is unchanged after being stored and read back.
const QDateTime kPaired = QDateTime::fromSecsSinceEpoch(1700000000);

// A file as version v left it, with a row in every table it had.
void buildFile(const QString& path, int v)
{
    auto c = openRaw(path);
    // Walks the tuple of table types in order. The values in it serve only to carry their types to
    // createAsOf.
    std::apply([&](auto... t) { (createAsOf<decltype(t)>(*c, v), ...); }, AllTables{});
    // Older files are left without lookup indexes, so for them the upgrade has to create the
    // indexes before the schema comparison can succeed.
    if (v >= 12) {
        Schema::createIndexes(*c);
    }
    // The three tables left out here get rows with recognisable values below, because the tests
    // compare their fields one by one.
    for (const auto& t : tableNames(*c)) {
        if (t != QLatin1String("terminal_config") && t != QLatin1String("users") && t != QLatin1String("sync_outbox")) {
            insertAnyRow(*c, t);
        }
    }
    // These inserts name only columns that version 1 already had, so the same statements work for
    // each version and later columns take their defaults.
    c->execute(
        QStringLiteral(
            "INSERT INTO terminal_config (terminal_id, tenant_id, branch_id, branch_name, paired_at, last_sync_at, install_id) "
            "VALUES ('term-1', 'ten-1', 'br-1', 'Main Road', ?, ?, 'inst-1')"),
        {kPaired, kPaired.addSecs(500)});
    c->execute(QStringLiteral("INSERT INTO users (id, name, role, pin_hash, pin_salt, is_active, updated_at) "
                              "VALUES ('u1', 'Asha', 'Cashier', 'h', 's', 1, 1700000000)"));
    c->execute(QStringLiteral("INSERT INTO sync_outbox (type, payload_json, created_at, status, attempts) "
                              "VALUES ('sale', '{\"event_id\":\"e1\"}', 1700000000, 'pending', 1)"));
    // Values in columns that later versions brought must survive too.
    if (v >= 2) {
        // Each version condition from here on follows kAdded, since an update naming a column the
        // file does not have yet would fail.
        c->exec(QStringLiteral(
            "UPDATE terminal_config SET code = 'MR-T1', legal_name = 'Acme Pvt'; UPDATE users SET pin_version = 3"));
    }
    if (v >= 4) {
        c->exec(QStringLiteral("UPDATE terminal_config SET catalog_version = 9"));
    }
    if (v >= 5) {
        // Zero is the opposite of the default for prices_include_tax, so a value lost in the
        // upgrade would show.
        c->exec(QStringLiteral("UPDATE terminal_config SET invoice_counter = 42, prices_include_tax = 0"));
    }
    if (v >= 6) {
        c->exec(QStringLiteral("UPDATE sync_outbox SET last_error = 'timeout'"));
    }
    if (v >= 7) {
        c->exec(QStringLiteral("UPDATE sync_outbox SET server_ref = 'S-1'"));
    }
    if (v >= 8) {
        c->exec(QStringLiteral("UPDATE terminal_config SET wholesale_enabled = 1"));
    }
    if (v >= 10) {
        c->exec(QStringLiteral("UPDATE terminal_config SET logo_path = '/brand/logo_1'"));
    }
    if (v >= 11) {
        c->exec(QStringLiteral("UPDATE terminal_config SET modules_json = '{\"orders\":true}'"));
    }
    // Stamps the file with its version, which tells the upgrade where to start.
    c->setUserVersion(v);
}

// The counterpart of buildFile: a value is expected from the version that brought its column, and
// the upgrade's default before that. For version 4 this gives code MR-T1 and catalog version 9,
// but invoice counter 0, prices including tax and wholesale off. Change the two functions
// together.
TerminalConfig expectedTerminal(int v)
{
    TerminalConfig t;
    t.id = 1;
    t.terminalId = QStringLiteral("term-1");
    t.tenantId = QStringLiteral("ten-1");
    t.branchId = QStringLiteral("br-1");
    t.branchName = QStringLiteral("Main Road");
    t.pairedAt = kPaired;
    t.lastSyncAt = kPaired.addSecs(500);
    t.installId = QStringLiteral("inst-1");
    t.code = v >= 2 ? QStringLiteral("MR-T1") : QString();
    t.name = t.branchCode = t.tenantName = QString();
    if (v >= 2) {
        t.legalName = QStringLiteral("Acme Pvt");
    }
    t.currency = QStringLiteral("INR");
    t.timezone = QStringLiteral("Asia/Kolkata");
    t.branchJson = QStringLiteral("{}");
    if (v >= 4) {
        t.catalogVersion = 9;
    }
    t.invoiceCounter = v >= 5 ? 42 : 0;
    // Files from version 5 on hold the stored 0; earlier ones get the column from the upgrade with
    // its default of 1.
    t.pricesIncludeTax = v < 5;
    t.wholesaleEnabled = v >= 8;
    t.brandingJson = QStringLiteral("{}");
    if (v >= 10) {
        t.logoPath = QStringLiteral("/brand/logo_1");
    }
    t.modulesJson = v >= 11 ? QStringLiteral("{\"orders\":true}") : QStringLiteral("{}");
    return t;
}

} // namespace

// Each test gets its own directory and secret store from init, while the reference schema is taken
// once and shared.
class MigrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<MemorySecretBackend> m_secrets;
    std::shared_ptr<SecureStore> m_store;
    // Schema of a file that AppDb created from nothing, the yardstick for each upgraded file.
    QMap<QString, QStringList> m_freshSchema;

    QString dbPath() const { return m_dir->filePath(QLatin1String(AppDb::fileName)); }
    // A failed upgrade does not show here but at the first query, as the test of the failing step
    // relies on.
    std::unique_ptr<AppDb> openDb() { return AppDb::encrypted(m_store, m_dir->path()); }

private slots:
    void initTestCase()
    {
        QTemporaryDir dir;
        auto db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        m_freshSchema = runNow(*db, [](Connection& c) { return schemaOf(c); });
        // 18 tables plus the entry for the indexes: the 15 listed in bornIn and the three from
        // version 1.
        QCOMPARE(m_freshSchema.size(), 19);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_secrets = std::make_shared<MemorySecretBackend>();
        // With the key already stored, AppDb opens the file that openRaw has encrypted.
        m_secrets->entries.insert(QStringLiteral("db_key"), kKey);
        m_store = std::make_shared<SecureStore>(m_secrets);
    }

    void upgradesEveryOldVersion_data()
    {
        QTest::addColumn<int>("from");
        for (int v = 1; v <= AppDb::schemaVersion + 1; ++v) {
            QTest::addRow("version %d", v) << v;
        }
    }
    void upgradesEveryOldVersion()
    {
        QFETCH(int, from);
        buildFile(dbPath(), from);
        auto db = openDb();

        const auto schema = runNow(*db, [](Connection& c) { return schemaOf(c); });
        // The names are compared first, so a missing or surplus table is caught before the columns
        // are compared table by table.
        QCOMPARE(schema.keys(), m_freshSchema.keys());
        for (const auto& t : schema.keys()) {
            QCOMPARE(schema[t], m_freshSchema[t]);
        }
        QCOMPARE(runNow(*db, [](Connection& c) { return c.userVersion(); }), AppDb::schemaVersion);

        // Rows survive, except the cashiers of a first-version file and a
        // catalog of the old shape; the new columns hold their defaults.
        for (const auto& t : schema.keys()) {
            if (t == QLatin1String("(indexes)")) {
                continue;
            }
            // buildFile put one row in each table the version had. From version 4, stock_levels
            // has 1 and sales, born in 5, has 0. From version 3, catalog_items is 0 despite its
            // row, because the old shape is not carried over.
            qint64 expected = bornIn(t) <= from ? 1 : 0;
            if ((t == QLatin1String("users") && from < 2) || (t == QLatin1String("catalog_items") && from <= 3)) {
                expected = 0;
            }
            QCOMPARE(runNow(*db, [t](Connection& c) { return count(c, t); }), expected);
        }
        const auto terminal = runNow(
            *db, [](Connection& c) { return c.select<TerminalConfigs>(QStringLiteral("SELECT * FROM terminal_config")); });
        QCOMPARE(terminal.size(), std::size_t(1));
        QCOMPARE(rowText<TerminalConfigs>(terminal[0]), rowText<TerminalConfigs>(expectedTerminal(from)));

        const auto outbox
            = runNow(*db, [](Connection& c) { return c.select<SyncOutbox>(QStringLiteral("SELECT * FROM sync_outbox")); });
        QCOMPARE(outbox.size(), std::size_t(1));
        QCOMPARE(outbox[0].payloadJson, QStringLiteral("{\"event_id\":\"e1\"}"));
        QCOMPARE(outbox[0].lastError, from >= 6 ? std::optional<QString>(QStringLiteral("timeout")) : std::nullopt);
        // buildFile never sets sent_at, so it stays empty even from versions that have the column.
        QCOMPARE(outbox[0].sentAt, std::optional<QDateTime>());
        QCOMPARE(outbox[0].serverRef, from >= 7 ? std::optional<QString>(QStringLiteral("S-1")) : std::nullopt);

        // A version 1 file has no cashier left to look at. Permissions are never written by
        // buildFile, so the default is expected for the others.
        if (from >= 2) {
            const auto users = runNow(*db, [](Connection& c) { return c.select<Users>(QStringLiteral("SELECT * FROM users")); });
            QCOMPARE(users.at(0).pinVersion, qint64(3));
            QCOMPARE(users.at(0).permissionsJson, QStringLiteral("[]"));
        }
        if (from >= 5) {
            // Sales from before the account columns keep their data, with NULL there.
            const auto sales = runNow(*db, [](Connection& c) { return c.select<Sales>(QStringLiteral("SELECT * FROM sales")); });
            QCOMPARE(sales.at(0).id, QStringLiteral("x"));
            QCOMPARE(sales.at(0).totalMinor, qint64(1));
            // From version 8 on insertAnyRow found these columns and filled them. Files from 5 to
            // 7 got them from the upgrade.
            QCOMPARE(sales.at(0).customerAccountId, from >= 8 ? std::optional<QString>(QStringLiteral("x")) : std::nullopt);
            QCOMPARE(sales.at(0).customerGstin, from >= 8 ? std::optional<QString>(QStringLiteral("x")) : std::nullopt);
        }

        // A kept return from before the sent mark may have gone out: it
        // counts as sent.
        if (from >= 14) {
            const auto kept = runNow(*db, [](Connection& c) { return KeptReturnStore::keptReturnsIn(c); });
            QCOMPARE(kept.size(), std::size_t(1));
            // A version 14 row has no sent_at, and the upgrade has to fill it from created_at.
            // From 15 on both columns hold the same filler value, so the comparison holds there
            // too.
            QCOMPARE(kept.at(0).sentAt, std::optional<QDateTime>(kept.at(0).createdAt));
        }

        // A bill a cart held when the till stopped is on the list again.
        if (from >= 5) {
            // From version 13 on the filler row has recalled_at set, and the list must still show
            // the bill after opening.
            QCOMPARE(runNow(*db, [](Connection& c) { return HeldBillStore::heldBillsIn(c).size(); }), std::size_t(1));
        }

        // Added flag columns carry their 0-or-1 check.
        for (const char* flag : {"prices_include_tax", "wholesale_enabled"}) {
            const QString sql = QStringLiteral("UPDATE terminal_config SET \"%1\" = 2").arg(QLatin1String(flag));
            const auto write = [sql](Connection& c) { c.execute(sql); };
            QVERIFY_THROWS_EXCEPTION(DatabaseException, runNow(*db, write));
        }
    }

    // A file already at the current version gets the lookup indexes added
    // since it got there, at every opening.
    void currentFileWithoutIndexesGetsThem()
    {
        buildFile(dbPath(), AppDb::schemaVersion);
        {
            auto c = openRaw(dbPath());
            QStringList names;
            c->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), {},
                [&](const ResultRow& r) { names << r.text(0); });
            QVERIFY(!names.isEmpty());
            // The names were gathered beforehand, so no index is dropped while a query is still
            // reading sqlite_master. The check above keeps the test from passing with nothing to
            // drop.
            for (const QString& name : names) {
                c->exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
            }
        }
        auto db = openDb();
        QCOMPARE(runNow(*db, [](Connection& c) { return schemaOf(c); }), m_freshSchema);
        QCOMPARE(runNow(*db, [](Connection& c) { return count(c, QStringLiteral("sales")); }), qint64(1));
    }

    void failedStepLeavesTheOldFileAndIsTriedAgain()
    {
        buildFile(dbPath(), 1);
        {
            // The first step's last statement, deleting the cashiers, fails.
            auto c = openRaw(dbPath());
            // The trigger fires because buildFile left a cashier to delete. FAIL ends the
            // statement but does not undo earlier work of the transaction, so a clean file
            // afterwards shows that the unfinished step was never committed.
            c->exec(QStringLiteral(
                "CREATE TRIGGER keep_users BEFORE DELETE ON users BEGIN SELECT RAISE(FAIL, 'users are kept'); END"));
        }
        {
            auto db = openDb();
            // The second round checks that the same open database reports the error again instead
            // of carrying on with a half-upgraded file.
            for (int i = 0; i < 2; ++i) {
                try {
                    pos::test::await(db->getPref(QStringLiteral("receipt_printer")));
                    QFAIL("expected the upgrade to fail");
                } catch (const DatabaseException& e) {
                    QVERIFY2(e.message().contains(QStringLiteral("users are kept")), qPrintable(e.message()));
                }
            }
        }
        {
            auto c = openRaw(dbPath());
            QCOMPARE(c->userVersion(), 1);
            QCOMPARE(tableNames(*c), (QStringList{"sync_outbox", "terminal_config", "users"}));
            // The columns added before the failure are gone again.
            QVERIFY(!schemaOf(*c).value(QStringLiteral("terminal_config")).join(',').contains(QStringLiteral("branch_code")));
            QCOMPARE(count(*c, QStringLiteral("users")), qint64(1));
            QCOMPARE(count(*c, QStringLiteral("terminal_config")), qint64(1));
            // Without the trigger the delete can go through, which is why the cashier still
            // counted above is gone at the end.
            c->exec(QStringLiteral("DROP TRIGGER keep_users"));
        }
        // The next start runs every step from the old version.
        auto db = openDb();
        QCOMPARE(runNow(*db, [](Connection& c) { return schemaOf(c); }), m_freshSchema);
        QCOMPARE(runNow(*db, [](Connection& c) { return count(c, QStringLiteral("users")); }), qint64(0));
        QCOMPARE(runNow(*db, [](Connection& c) { return c.userVersion(); }), AppDb::schemaVersion);
    }
};

POS_TEST_GUILESS_MAIN(MigrationTest)
#include "migration_test.moc"
