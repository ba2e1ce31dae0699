/*
 * Runs AppDb on a real encrypted SQLite file in a temporary folder, with the key held in an
 * in-memory secret backend that the tests can inspect and change. The first statement triggers the
 * opening, which fetches or makes the key, deals with an existing file and builds the schema;
 * later statements reuse its outcome, good or bad. Making a second AppDb on the same folder and
 * store plays a restart of the till. RawFile looks at the same file through plain SQLite calls, to
 * confirm what is really on disk.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/db_support.h"
#include "support/test_main.h"
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace pos;
using pos::test::runNow;
using pos::test::transactNow;

namespace {

// Listed in the order the schema creates them, since the schema test compares this with
// sqlite_master sorted by rowid. The wipe test also walks the list to fill and count every table,
// so a new table has to be added here at its place.
const QStringList kTablesInOrder = {"terminal_config", "users", "pin_attempts", "sync_outbox", "catalog_items",
    "catalog_barcodes", "stock_levels", "sales", "sale_items", "sale_payments", "held_bills", "business_accounts", "price_lists",
    "price_list_prices", "device_prefs", "hardware_events", "kept_returns", "kept_office_writes"};

// Makes the vacuum step throw as a full disk would, to show that a wipe still succeeds and leaves
// the tables empty.
class FailingVacuumDb : public AppDb {
    Q_OBJECT
public:
    using AppDb::AppDb;

protected:
    void vacuum(Connection&) override { throw DatabaseException(QStringLiteral("database or disk is full")); }
};

// Raw handle on the file, for looking past the layer.
struct RawFile {
    sqlite3* db = nullptr;
    // Opens without the create flag, so a missing file is not made by looking at it. Return codes
    // are not checked here; a failure shows up as the error text from one().
    explicit RawFile(const QString& path, const QString& key = {})
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (!key.isEmpty()) {
            sqlite3_exec(db, QStringLiteral("PRAGMA key = '%1';").arg(key).toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    }
    ~RawFile() { sqlite3_close(db); }
    // First column of the first row, or the engine's error.
    QString one(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        // SQLite reads the schema while preparing, so an unreadable file can fail here already. No
        // statement exists then, and there is nothing to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // The text belongs to the statement and is gone after finalize, so it is copied into a
            // QString first.
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } else if (rc != SQLITE_DONE) {
            // SQLITE_DONE means the query gave no row and leaves the result empty; anything else
            // is an error and must not look like an empty result.
            out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        // An unfinalized statement would make sqlite3_close refuse to close the handle.
        sqlite3_finalize(st);
        return out;
    }
};

} // namespace

class AppDbTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept beside the store so that tests can count reads, swap or remove db_key, or set a failure
    // without going through AppDb.
    std::shared_ptr<MemorySecretBackend> m_secrets;
    std::shared_ptr<SecureStore> m_store;

    QString dbPath() const { return m_dir->filePath(QStringLiteral("vantrel.sqlite")); }
    // Each call makes a separate AppDb over the same folder and secrets, so a second call within a
    // test acts as the next start of the till.
    std::unique_ptr<AppDb> newDb() { return AppDb::encrypted(m_store, m_dir->path()); }
    // A table name cannot be bound as a parameter, so it is quoted into the statement text. The
    // callers pass fixed names only.
    static qint64 count(AppDb& db, const QString& table)
    {
        return runNow(db,
            [table](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))->toInteger(); });
    }

private slots:
    // Runs before each test and each data row, so no file or key carries over from one to the
    // next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_secrets = std::make_shared<MemorySecretBackend>();
        m_store = std::make_shared<SecureStore>(m_secrets);
    }

    void nothingHappensBeforeTheFirstStatement()
    {
        auto db = newDb();
        // Constructing the AppDb must touch neither the secret store nor the disk.
        QCOMPARE(m_secrets->reads, 0);
        QVERIFY(!QFile::exists(dbPath()));
    }

    void firstStartMakesKeyFileAndSchema()
    {
        auto db = newDb();
        const auto tables = runNow(*db, [](Connection& c) {
            QStringList names;
            // Rowid order in sqlite_master is the order of creation. SQLite adds sqlite_sequence
            // by itself for autoincrement tables, so it is left out.
            c.query(QStringLiteral(
                        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"),
                {}, [&](const ResultRow& r) { names << r.text(0); });
            return std::make_pair(names, c.userVersion());
        });
        QCOMPARE(tables.first, kTablesInOrder);
        QCOMPARE(tables.second, AppDb::schemaVersion);
        const QString key = m_secrets->entries.value(QStringLiteral("db_key"));
        // The generated key is 32 lowercase hex digits, which is 16 bytes.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch());
        QVERIFY(QFile::exists(dbPath()));
        QCOMPARE(db->openingRuns(), 1);
    }

    void fileIsEncrypted()
    {
        {
            // The inner scope destroys this AppDb before the file is read from outside.
            auto db = newDb();
            pos::test::await(db->setPref(QStringLiteral("receipt_printer"), QStringLiteral("secret-printer")));
        }
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A plain SQLite file begins with this text, and its pages would hold the stored value
        // readable as it is.
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("secret-printer"));
        RawFile plain(dbPath());
        QVERIFY(plain.one("SELECT count(*) FROM sqlite_master")
                    .startsWith(QStringLiteral("error: file is encrypted or is not a database")));
        // The counterpart of the failure above: the same file opens with the stored key, so it was
        // the missing key that made it unreadable and not damage.
        RawFile keyed(dbPath(), m_secrets->entries.value(QStringLiteral("db_key")));
        QCOMPARE(keyed.one("SELECT value FROM device_prefs"), QStringLiteral("secret-printer"));
    }

    void keyStoredFileMissingMakesNewFileWithThatKey()
    {
        // A key without a file is adopted as it is. Making a new one would replace a secret that
        // is already stored.
        m_secrets->entries.insert(QStringLiteral("db_key"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        auto db = newDb();
        QCOMPARE(count(*db, QStringLiteral("terminal_config")), qint64(0));
        QCOMPARE(m_secrets->entries.value(QStringLiteral("db_key")), QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(m_secrets->entries.size(), 1);
    }

    // The file may hold sales not yet uploaded: it is kept aside, the newest
    // one only, and the till starts empty with a new key.
    void fileWithoutKeyIsMovedAsideWithItsJournal()
    {
        {
            auto db = newDb();
            pos::test::await(db->setPref(QStringLiteral("device_settings"), QStringLiteral("{}")));
        }
        const QString oldKey = m_secrets->entries.value(QStringLiteral("db_key"));
        const QString lost = dbPath() + QStringLiteral(".lost");
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // SQLite finds a journal by the database's name, so one left behind would be taken as
        // belonging to the new file. It has to move along with the old one.
        write(dbPath() + QStringLiteral("-journal"), "leftover");
        // An older lost file and its log go; its log must not sit beside the newer file.
        write(lost, "older");
        write(lost + QStringLiteral("-wal"), "older log");
        // A file on disk with no stored key is what makes the next opening move it aside.
        m_secrets->entries.remove(QStringLiteral("db_key"));

        auto db = newDb();
        // Awaiting this read also completes the opening, so the file checks below see its result.
        // The missing value shows that the database is a new one.
        QCOMPARE(pos::test::await(db->getPref(QStringLiteral("device_settings"))), std::optional<QString>());
        QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-journal")));
        QVERIFY(!QFile::exists(lost + QStringLiteral("-wal")));
        QFile journal(lost + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        QCOMPARE(journal.readAll(), QByteArray("leftover"));
        journal.close();
        QVERIFY(m_secrets->entries.contains(QStringLiteral("db_key")));
        QVERIFY(m_secrets->entries.value(QStringLiteral("db_key")) != oldKey);
        // With the old key the moved file still reads.
        QFile::remove(lost + QStringLiteral("-journal"));
        // The leftover journal was removed just before, so that SQLite does not try to use its
        // made-up bytes with this file.
        RawFile moved(lost, oldKey);
        QCOMPARE(moved.one("SELECT key FROM device_prefs"), QStringLiteral("device_settings"));
    }

#ifdef Q_OS_UNIX
    // Owner-only whatever the umask: the file, its log, and the folders the
    // till makes; a file from before the rule is made private at the next start.
    void fileIsPrivateToItsUser()
    {
        // With a zero umask nothing narrows the modes from outside, so 0600 and 0700 can only come
        // from the code under test. The umask belongs to the whole process, and the guard restores
        // it even when a failed check returns early.
        const mode_t before = ::umask(0);
        const auto restore = qScopeGuard([before] { ::umask(before); });
        const auto mode = [](const QString& path) {
            struct stat st { };
            // Keeps only the permission bits. A path that cannot be read gives -1, which matches
            // no expected mode, so a missing file fails the comparison.
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        const QString folder = m_dir->filePath(QStringLiteral("made/by/till"));
        const QString file = QDir(folder).filePath(QLatin1String(AppDb::fileName));
        {
            auto db = AppDb::encrypted(m_store, folder);
            pos::test::await(db->setPref(QStringLiteral("a"), QStringLiteral("b")));
            QCOMPARE(mode(file), 0600);
            // Checked while the database is open, because SQLite normally removes the log and its
            // shared-memory file when the last connection closes.
            QCOMPARE(mode(file + QStringLiteral("-wal")), 0600);
            QCOMPARE(mode(file + QStringLiteral("-shm")), 0600);
        }
        QCOMPARE(mode(folder), 0700);
        // The intermediate folders count too: made/by/till is created in one go, and its topmost
        // part must be as private as the last.
        QCOMPARE(mode(m_dir->filePath(QStringLiteral("made"))), 0700);

        ::chmod(QFile::encodeName(file).constData(), 0644);
        {
            auto db = AppDb::encrypted(m_store, folder);
            pos::test::await(db->getPref(QStringLiteral("a")));
            // The file was set to 0644, readable by group and others; opening it again brings it
            // back to 0600.
            QCOMPARE(mode(file), 0600);
        }

        // A file whose key is lost goes aside owner-only, its journal too,
        // though it was readable by all before.
        ::chmod(QFile::encodeName(file).constData(), 0644);
        // An empty journal is enough here, since only its mode after the move is compared.
        QFile journal(file + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        ::chmod(QFile::encodeName(journal.fileName()).constData(), 0644);
        m_secrets->entries.remove(QStringLiteral("db_key"));
        {
            auto db = AppDb::encrypted(m_store, folder);
            pos::test::await(db->getPref(QStringLiteral("a")));
        }
        QCOMPARE(mode(file + QStringLiteral(".lost")), 0600);
        QCOMPARE(mode(file + QStringLiteral(".lost-journal")), 0600);
        // This is the new file made under the old name, not the one that was moved.
        QCOMPARE(mode(file), 0600);
    }
#endif

    void unreachableStoreKeepsTheFileAndFailsForTheRun()
    {
        {
            auto db = newDb();
            pos::test::await(db->setPref(QStringLiteral("a"), QStringLiteral("b")));
        }
        // A store that cannot answer is different from one that has no key. Treating it as a lost
        // key would move a good file aside.
        m_secrets->failure = QStringLiteral("The secret service is not available");
        auto db = newDb();
        for (int i = 0; i < 2; ++i) {
            QVERIFY_THROWS_EXCEPTION(SecureStoreException, pos::test::await(db->getPref(QStringLiteral("a"))));
        }
        // Both statements got the same exception from a single opening, so the failure is
        // remembered.
        QCOMPARE(db->openingRuns(), 1); // not retried
        QVERIFY(QFile::exists(dbPath()));
        // The backend works again, yet this AppDb keeps answering with the failure of its one
        // opening.
        m_secrets->failure.clear();
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, pos::test::await(db->getPref(QStringLiteral("a"))));
    }

    void malformedKeyFailsTheOpening()
    {
        m_secrets->entries.insert(QStringLiteral("db_key"), QStringLiteral("x'; ATTACH DATABASE 'evil' AS e; --"));
        auto db = newDb();
        QVERIFY_THROWS_EXCEPTION(DatabaseException, pos::test::await(db->getPref(QStringLiteral("a"))));
        QVERIFY(!QFile::exists(dbPath()));
    }

    void wrongKeyIsRememberedForEveryStatement()
    {
        {
            auto db = newDb();
            pos::test::await(db->setPref(QStringLiteral("a"), QStringLiteral("b")));
        }
        // Well formed but not the key the file was written with, so the failure comes from SQLite
        // and not from a check of the key's form.
        m_secrets->entries.insert(QStringLiteral("db_key"), QStringLiteral("ffffffffffffffffffffffffffffffff"));
        auto db = newDb();
        for (int i = 0; i < 2; ++i) {
            // Written out as a try block because the message is checked as well as the type.
            try {
                pos::test::await(db->getPref(QStringLiteral("a")));
                QFAIL("expected the not-a-database failure");
            } catch (const DatabaseException& e) {
                QVERIFY2(e.message().contains(QStringLiteral("not a database")), qPrintable(e.message()));
            }
        }
        QVERIFY(QFile::exists(dbPath())); // a key is stored, so the file stays
    }

    void statementsDuringTheOpeningShareOneOpening()
    {
        auto db = newDb();
        // All three are issued before any is awaited, so the later two arrive while the opening is
        // not yet known to be done. The results also prove the order: the first read finds nothing
        // and the third finds the 1 written between them.
        auto first = db->getPref(QStringLiteral("a"));
        auto second = db->setPref(QStringLiteral("a"), QStringLiteral("1"));
        auto third = db->getPref(QStringLiteral("a"));
        QCOMPARE(pos::test::await(std::move(first)), std::optional<QString>());
        pos::test::await(std::move(second));
        QCOMPARE(pos::test::await(std::move(third)), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(db->openingRuns(), 1);
    }

    void prefsStoreReplaceAndDelete()
    {
        auto db = newDb();
        pos::test::await(db->setPref(QStringLiteral("label_printer"), QStringLiteral("one")));
        pos::test::await(db->setPref(QStringLiteral("label_printer"), QStringLiteral("two")));
        // An empty text is a value and gets a row, while nullopt means delete. The count of 2
        // below is label_printer and empty; never adds nothing.
        pos::test::await(db->setPref(QStringLiteral("empty"), QString()));
        pos::test::await(db->setPref(QStringLiteral("never"), std::nullopt));
        QCOMPARE(pos::test::await(db->getPref(QStringLiteral("label_printer"))), std::optional<QString>(QStringLiteral("two")));
        // Names are matched with their case, so a different capital finds no row.
        QCOMPARE(pos::test::await(db->getPref(QStringLiteral("Label_printer"))), std::optional<QString>());
        QCOMPARE(pos::test::await(db->getPref(QStringLiteral("empty"))), std::optional<QString>(QString()));
        QCOMPARE(count(*db, QStringLiteral("device_prefs")), qint64(2));
        pos::test::await(db->setPref(QStringLiteral("label_printer"), std::nullopt));
        QCOMPARE(pos::test::await(db->getPref(QStringLiteral("label_printer"))), std::optional<QString>());
    }

    void wipeEmptiesAllButDevicePrefs_data()
    {
        QTest::addColumn<bool>("vacuumFails");
        QTest::newRow("vacuum works") << false;
        QTest::newRow("vacuum fails") << true;
    }
    void wipeEmptiesAllButDevicePrefs()
    {
        QFETCH(bool, vacuumFails);
        auto db = vacuumFails ? std::make_unique<FailingVacuumDb>(m_store, m_dir->path()) : newDb();
        runNow(*db, [](Connection& c) {
            for (const auto& t : kTablesInOrder) {
                // One row in every table straight from its columns' types.
                QStringList cols, vals;
                // In a table_info row, column 1 is the name and column 2 the declared type. Every
                // column gets a value, 'x' for TEXT and 1 for the others, so no NOT NULL column is
                // left out.
                c.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t), {}, [&](const ResultRow& r) {
                    cols << QLatin1Char('"') + r.text(1) + QLatin1Char('"');
                    vals << (r.text(2) == QLatin1String("TEXT") ? QStringLiteral("'x'") : QStringLiteral("1"));
                });
                c.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(t, cols.join(','), vals.join(',')));
            }
        });
        pos::test::await(db->setPref(QStringLiteral("receipt_printer"), QStringLiteral("{}")));
        pos::test::await(db->wipe());
        for (const auto& t : kTablesInOrder) {
            // device_prefs keeps two rows, the generated one with 'x' and receipt_printer. Both
            // data rows expect the same, so a failed vacuum must not undo the wipe or surface as
            // an error.
            QCOMPARE(count(*db, t), t == QLatin1String("device_prefs") ? qint64(2) : qint64(0));
        }
        QVERIFY(m_secrets->entries.contains(QStringLiteral("db_key")));
        // Autoincrement ids are never reused, also after a wipe.
        const auto id = runNow(*db, [](Connection& c) {
            c.execute(QStringLiteral(
                "INSERT INTO hardware_events (at, device, action, outcome, message) VALUES (1,'scanner','a','ok','m')"));
            return c.lastInsertRowid();
        });
        // The generated row took id 1, as its non-text columns were all set to 1. The next id is 2
        // only if the wipe leaves SQLite's autoincrement counter alone.
        QCOMPARE(id, qint64(2));
    }

    void wipeRollsBackWholeOnFailure()
    {
        auto db = newDb();
        runNow(*db, [](Connection& c) {
            // This row is the witness: it must still be there after the failed wipe.
            c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('h', 1, 'a', '{}', NULL)"));
            // Make the delete of one late table fail.
            c.execute(QStringLiteral(
                "CREATE TRIGGER no_delete BEFORE DELETE ON terminal_config BEGIN SELECT RAISE(FAIL, 'locked'); END"));
            // The trigger fires once per deleted row, so without a row in terminal_config the wipe
            // would go through. RAISE(FAIL) does not undo earlier changes by itself; that is left
            // to the transaction around the wipe.
            c.execute(QStringLiteral(
                "INSERT INTO terminal_config (terminal_id, tenant_id, branch_id, branch_name, paired_at, install_id) "
                "VALUES ('t','t','b','b',1,'i')"));
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseException, pos::test::await(db->wipe()));
        QCOMPARE(count(*db, QStringLiteral("held_bills")), qint64(1));
    }
};

POS_TEST_GUILESS_MAIN(AppDbTest)
#include "app_db_test.moc"
