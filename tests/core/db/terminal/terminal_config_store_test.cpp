/*
 * Checks how the single terminal_config row is created, updated, cleared and followed: pairing,
 * later syncs, a change of terminal, the invoice counter, the logo path, and the watch and
 * providers on top. Each test begins with an empty encrypted database whose keys live in memory.
 * Most tests save a TerminalInfo, plant columns that a save must keep or clear, save again and
 * compare the row read back. The prefix tests go one step further and reserve an invoice number,
 * because the counter matters through the next number it hands out.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/db/terminal_config_provider.h"
#include "core/db/till_modules_provider.h"
#include "core/storage/memory_secret_backend.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;

namespace {

// Lies 100000 seconds before kSync, so a test can tell which of the two times ended up in a
// column.
const QDateTime kTerminalConfigStorePaired = QDateTime::fromSecsSinceEpoch(1767000000);
const QDateTime kSync = QDateTime::fromSecsSinceEpoch(1767100000);

// A complete terminal whose code begins with its branch code. Tests change single fields of a
// copy; the invoice sequence is left at its default until a test sets it.
TerminalInfo info(const QString& terminalId = QStringLiteral("term-1"))
{
    TerminalInfo i;
    i.terminalId = terminalId;
    i.code = QStringLiteral("BR1-T2");
    i.name = QStringLiteral("Counter 2");
    i.tenantId = QStringLiteral("tenant-1");
    i.tenantName = QStringLiteral("Green Leaf");
    i.legalName = QStringLiteral("Green Leaf Foods Pvt Ltd");
    i.branchId = QStringLiteral("branch-1");
    i.branchName = QStringLiteral("Indiranagar");
    i.branchCode = QStringLiteral("BR1");
    i.currency = QStringLiteral("INR");
    i.timezone = QStringLiteral("Asia/Kolkata");
    i.branch.city = QStringLiteral("Bengaluru");
    i.pricesIncludeTax = true;
    i.wholesale = true;
    // The modules provider starts with procurement on, so switching it off here makes a save
    // visible as a change.
    i.modules.procurement = false;
    return i;
}

} // namespace

class TerminalConfigStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // This and the clock are declared before the database built with them, so they are destroyed
    // after it.
    std::shared_ptr<SecureStore> m_store;
    test::FakeClock m_clock;
    std::unique_ptr<AppDb> m_db;

    // Dereferences the optional without a check, so call it only once a row has been saved.
    TerminalConfig row() { return *await(m_db->getConfig()); }
    // The install id is fixed. With the default times both are kSync, so a test about pairing has
    // to pass its own.
    void save(const TerminalInfo& i, const QDateTime& sync = kSync, const QDateTime& paired = kSync)
    {
        await(m_db->saveTerminal(i, QStringLiteral("install-1"), sync, paired));
    }
    // Sets columns other writers own, to see that a save keeps them.
    void setColumns(const TerminalConfigsCompanion& change)
    {
        // An update changes rows but does not insert, so a save has to come first. The change
        // names no id and goes to the one row there is.
        runNow(*m_db, [change](Connection& c) { c.update(change); });
    }

private slots:
    void init()
    {
        // Replacing the pointer removes the directory of the previous test, whose database cleanup
        // has destroyed by then.
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>());
        m_db = AppDb::encrypted(m_store, m_dir->path(), m_clock);
    }
    // One test moves the database out; resetting the empty pointer then does nothing.
    void cleanup() { m_db.reset(); }

    void firstPairingInsertsRowOne()
    {
        // Before pairing there is no row at all, not a row of defaults.
        QVERIFY(!await(m_db->getConfig()));
        auto i = info();
        i.lastInvoiceSeq = 42;
        save(i, kTerminalConfigStorePaired, kTerminalConfigStorePaired);
        const TerminalConfig r = row();
        QCOMPARE(r.id, qint64(1));
        QCOMPARE(r.terminalId, QStringLiteral("term-1"));
        QCOMPARE(r.pairedAt, kTerminalConfigStorePaired);
        QCOMPARE(r.lastSyncAt, kTerminalConfigStorePaired);
        QCOMPARE(r.installId, QStringLiteral("install-1"));
        QCOMPARE(r.legalName, QStringLiteral("Green Leaf Foods Pvt Ltd"));
        // The code BR1-T2 already begins with the branch code BR1, so the server's 42 is taken as
        // it is.
        QCOMPARE(r.invoiceCounter, qint64(42));
        QVERIFY(r.pricesIncludeTax);
        QVERIFY(r.wholesaleEnabled);
        QCOMPARE(r.branchJson, i.branch.toJsonString());
        QCOMPARE(r.modulesJson, i.modules.toJsonString());
        QCOMPARE(r.brandingJson, i.branding.toJsonString());
        // What other writers fill in later starts as null, so a new row makes no claim to have
        // fetched anything yet.
        QCOMPARE(r.catalogVersion, std::nullopt);
        QCOMPARE(r.stockSince, std::nullopt);
        QCOMPARE(r.stockFullAt, std::nullopt);
        QCOMPARE(r.wholesaleVersion, std::nullopt);
        QCOMPARE(r.logoPath, std::nullopt);
    }

    void newRowCounterFromServer_data()
    {
        QTest::addColumn<QString>("branchCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("lastSeq");
        QTest::addColumn<qint64>("stored");
        // The server's sequence has two forms. With the branch in the terminal code it is the
        // plain count, so 42 is stored as 42.
        QTest::newRow("terminal code carries branch") << "BR1"
                                                      << "BR1-T2" << qint64(42) << qint64(42);
        // T2 does not begin with BR1, so the sequence carries an offset that is taken off before
        // storing: 10042 becomes 42.
        QTest::newRow("offset form") << "BR1"
                                     << "T2" << qint64(10042) << qint64(42);
        // Taking the offset from 0 would go below zero; the stored counter has to stay at 0.
        QTest::newRow("absent sequence, offset form") << "BR1"
                                                      << "T2" << qint64(0) << qint64(0);
        QTest::newRow("empty branch code prefixes all") << ""
                                                        << "T2" << qint64(42) << qint64(42);
    }
    void newRowCounterFromServer()
    {
        QFETCH(QString, branchCode);
        QFETCH(QString, code);
        QFETCH(qint64, lastSeq);
        QFETCH(qint64, stored);
        auto i = info();
        i.branchCode = branchCode;
        i.code = code;
        i.lastInvoiceSeq = lastSeq;
        save(i);
        QCOMPARE(row().invoiceCounter, stored);
    }

    void syncOfSameTerminalKeepsCounterCursorsAndPairing_data()
    {
        QTest::addColumn<qint64>("serverSeq");
        QTest::addColumn<qint64>("expected");
        // The larger of the two counters wins: 57 here against 40 from the server, so numbers
        // already used are not given out again. With 60 from the server, 60 wins.
        QTest::newRow("server behind") << qint64(40) << qint64(57);
        QTest::newRow("server ahead") << qint64(60) << qint64(60);
    }
    void syncOfSameTerminalKeepsCounterCursorsAndPairing()
    {
        QFETCH(qint64, serverSeq);
        QFETCH(qint64, expected);
        save(info(), kTerminalConfigStorePaired, kTerminalConfigStorePaired);
        // Stands for what the till and other writers did since pairing. All six columns go in by
        // one update, and the next save must leave them alone, apart from raising the counter.
        setColumns(TerminalConfigsCompanion()
                       .set(&TerminalConfig::invoiceCounter, qint64(57))
                       .set(&TerminalConfig::catalogVersion, qint64(9))
                       .set(&TerminalConfig::stockSince, kTerminalConfigStorePaired)
                       .set(&TerminalConfig::stockFullAt, kTerminalConfigStorePaired)
                       .set(&TerminalConfig::wholesaleVersion, QStringLiteral("v3"))
                       .set(&TerminalConfig::logoPath, QStringLiteral("/brand/logo_1")));

        auto i = info();
        i.lastInvoiceSeq = serverSeq;
        i.name = QStringLiteral("Counter Two");
        // Passed as both the sync and the pairing time, so the two checks below show that one is
        // taken and the other ignored.
        const QDateTime later = kSync.addDays(1);
        // The sync cycle passes the stored pairing time; a different one must not win.
        save(i, later, later);

        const TerminalConfig r = row();
        QCOMPARE(r.invoiceCounter, expected);
        QCOMPARE(r.pairedAt, kTerminalConfigStorePaired);
        QCOMPARE(r.lastSyncAt, later);
        QCOMPARE(r.name, QStringLiteral("Counter Two"));
        QCOMPARE(r.catalogVersion, qint64(9));
        QCOMPARE(r.stockSince, kTerminalConfigStorePaired);
        QCOMPARE(r.stockFullAt, kTerminalConfigStorePaired);
        QCOMPARE(r.wholesaleVersion, QStringLiteral("v3"));
        QCOMPARE(r.logoPath, QStringLiteral("/brand/logo_1"));
    }

    void anotherTerminalClearsCursorsAndTakesServerCounter()
    {
        save(info(), kTerminalConfigStorePaired, kTerminalConfigStorePaired);
        setColumns(TerminalConfigsCompanion()
                       .set(&TerminalConfig::invoiceCounter, qint64(57))
                       .set(&TerminalConfig::catalogVersion, qint64(9))
                       .set(&TerminalConfig::stockSince, kTerminalConfigStorePaired)
                       .set(&TerminalConfig::stockFullAt, kTerminalConfigStorePaired)
                       .set(&TerminalConfig::wholesaleVersion, QStringLiteral("v3")));
        // The changed id makes this a new pairing. The stored 57 belongs to the former terminal,
        // so the server's 5 is taken although it is lower.
        auto other = info(QStringLiteral("term-2"));
        other.lastInvoiceSeq = 5;
        save(other, kSync, kSync);

        const TerminalConfig r = row();
        QCOMPARE(r.terminalId, QStringLiteral("term-2"));
        QCOMPARE(r.invoiceCounter, qint64(5));
        // For another terminal the passed pairing time does replace the stored one, unlike a sync
        // of the same terminal.
        QCOMPARE(r.pairedAt, kSync);
        // Kept cursors would let the new terminal skip data it has not fetched, so they go back to
        // null.
        QCOMPARE(r.catalogVersion, std::nullopt);
        QCOMPARE(r.stockSince, std::nullopt);
        QCOMPARE(r.stockFullAt, std::nullopt);
        // Not a cursor: the wholesale refresh moves it with its own data.
        QCOMPARE(r.wholesaleVersion, QStringLiteral("v3"));
    }

    // Another terminal with the same invoice prefix, or new codes for this
    // one, must not hand out a number already stored.
    void counterStartsPastStoredNumbersOfThePrefix_data()
    {
        QTest::addColumn<QString>("branchCode");
        QTest::addColumn<QString>("code");
        // Decides whether the second save uses the same terminal id, and so whether the old
        // counter of 57 still counts.
        QTest::addColumn<bool>("sameTerminal");
        // Invoice numbers of sales already in the database when the second save comes.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<qint64>("serverSeq");
        QTest::addColumn<QString>("next");
        // Compared as numbers, 100000 is the highest and 100001 follows. As text 99999 would sort
        // above it, and the next number would be one already stored.
        QTest::newRow("own prefix, past the padding")
            << "BR1"
            << "BR1-T2" << false << QStringList{"BR1-T2/99999", "BR1-T2/100000", "BR1-T2/00007"} << qint64(3) << "BR1-T2/100001";
        // In this form the offset is part of the printed number. The server's 10005 means 5 and
        // the stored 10057 means 57, so the next is 58, printed as 10058.
        QTest::newRow("offset form") << "BR1"
                                     << "T2" << false << QStringList{"BR1/T2/10057", "BR1/T2/10009"} << qint64(10005)
                                     << "BR1/T2/10058";
        // The larger source wins here too: 80 from the server against 57 stored gives 81.
        QTest::newRow("server ahead of stored")
            << "BR1"
            << "BR1-T2" << false << QStringList{"BR1-T2/00057"} << qint64(80) << "BR1-T2/00081";
        // Of these just BR1-T2/00007 counts, so the next is 8. The others have a longer or
        // different terminal code, a letter among the digits, a further slash or no digits at all.
        QTest::newRow("other prefixes and forms ignored")
            << "BR1"
            << "BR1-T2" << false
            << QStringList{"BR1-T2/00007", "BR1-T20/00500", "BR1-T2/0A900", "BR1-T2/9/00900", "BR1-T2/", "BR1-T3/00800"}
            << qint64(0) << "BR1-T2/00008";
        // BR1-T3/00800 has another prefix and the former terminal's 57 is dropped, so the server's
        // 4 leads to 5.
        QTest::newRow("nothing stored") << "BR1"
                                        << "BR1-T2" << false << QStringList{"BR1-T3/00800"} << qint64(4) << "BR1-T2/00005";
        // The terminal keeps its counter of 57, but under its new code 800 is already stored, so
        // the next is 801.
        QTest::newRow("same terminal, new code")
            << "BR1"
            << "BR1-T3" << true << QStringList{"BR1-T3/00800"} << qint64(0) << "BR1-T3/00801";
    }
    void counterStartsPastStoredNumbersOfThePrefix()
    {
        QFETCH(QString, branchCode);
        QFETCH(QString, code);
        QFETCH(bool, sameTerminal);
        QFETCH(QStringList, stored);
        QFETCH(qint64, serverSeq);
        QFETCH(QString, next);
        save(info(), kTerminalConfigStorePaired, kTerminalConfigStorePaired);
        // A trap for the cases with another terminal: if this counter were carried over, the case
        // with nothing stored would give 58 instead of 5.
        setColumns(TerminalConfigsCompanion().set(&TerminalConfig::invoiceCounter, qint64(57)));
        const auto insert = [stored](Connection& c) {
            for (const QString& number : stored) {
                SaleRow sale;
                // The number doubles as the id, which keeps the sales distinct; the remaining
                // fields stay at their defaults.
                sale.id = number;
                sale.invoiceNumber = number;
                sale.createdAt = kTerminalConfigStorePaired;
                c.insert(SalesCompanion::fromRow(sale));
            }
        };
        runNow(*m_db, insert);

        auto i = info(sameTerminal ? QStringLiteral("term-1") : QStringLiteral("term-2"));
        i.branchCode = branchCode;
        i.code = code;
        i.lastInvoiceSeq = serverSeq;
        save(i);
        // Reserving gives the number after the counter, with prefix, offset and padding, so one
        // comparison checks the counter and the printed form together.
        QCOMPARE(await(m_db->reserveInvoiceNumber()).number, next);
    }

    void absentLegalNameClearsTheStoredOne()
    {
        save(info());
        auto i = info();
        // An empty optional is written as null. It does not mean "leave as is", as an absent
        // column of a change set does.
        i.legalName.reset();
        save(i);
        QCOMPARE(row().legalName, std::nullopt);
    }

    void failedEnclosingTransactionKeepsThePreviousRow()
    {
        auto first = info();
        first.lastInvoiceSeq = 7;
        save(first, kTerminalConfigStorePaired, kTerminalConfigStorePaired);
        const TerminalConfig before = row();
        auto other = info(QStringLiteral("term-2"));
        other.lastInvoiceSeq = 99;
        const auto cycle = [other](Connection& c) {
            // Works on the connection it is given and so belongs to the caller's transaction; a
            // failure after it takes the saved row back too.
            TerminalConfigStore::saveTerminalIn(c, other, QStringLiteral("install-1"), kSync, kSync);
            throw DatabaseException(QStringLiteral("a later step of the cycle failed"));
        };
        QVERIFY_THROWS_EXCEPTION(DatabaseException, await(m_db->transaction(cycle)));
        // Compares the whole row, so a leftover of the other terminal in any column, such as the
        // counter of 99, would show.
        QCOMPARE(row(), before);
    }

    // The bill's basis alone, as a checkout reads it: what the whole row
    // says, none while unpaired, and a second row refused as for the row.
    void pricesIncludeTaxReadsTheOneColumn()
    {
        const auto basis = [](Connection& c) { return TerminalConfigStore::pricesIncludeTaxIn(c); };
        QCOMPARE(runNow(*m_db, basis), std::nullopt);
        // Both values are tried, because a reader that returned a fixed answer would pass with
        // one.
        for (const bool includes : {true, false}) {
            auto i = info();
            i.pricesIncludeTax = includes;
            save(i);
            QCOMPARE(runNow(*m_db, basis), std::optional<bool>(includes));
            QCOMPARE(row().pricesIncludeTax, includes);
        }
        // Copies the row through a temporary table to give it the id 2. The three statements share
        // one job because a temporary table is visible just to the connection that made it.
        runNow(*m_db, [](Connection& c) {
            c.exec(QStringLiteral("CREATE TEMP TABLE second_terminal AS SELECT * FROM terminal_config"));
            c.exec(QStringLiteral("UPDATE second_terminal SET id = 2"));
            c.exec(QStringLiteral("INSERT INTO terminal_config SELECT * FROM second_terminal"));
        });
        // With two rows there is no telling which is meant, so both readers throw instead of
        // picking one.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, await(m_db->getConfig()));
        QVERIFY_THROWS_EXCEPTION(DatabaseException, runNow(*m_db, basis));
    }

    void logoPathSetClearedAndHarmlessWithoutRow()
    {
        // Without a row this must neither fail nor create one; a row holding nothing but a logo
        // would look like a paired terminal.
        await(m_db->setLogoPath(QStringLiteral("/brand/logo_a")));
        QVERIFY(!await(m_db->getConfig()));

        save(info());
        await(m_db->setLogoPath(QStringLiteral("/brand/logo_a")));
        const TerminalConfig withLogo = row();
        QCOMPARE(withLogo.logoPath, QStringLiteral("/brand/logo_a"));
        await(m_db->setLogoPath(std::nullopt));
        // The expected row differs from the one read before in the logo alone, so clearing it must
        // not touch another column.
        TerminalConfig expected = withLogo;
        expected.logoPath.reset();
        QCOMPARE(row(), expected);
    }

    void watchEmitsNoneThenTheSavedRow()
    {
        auto watch = m_db->watchConfig();
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        // The value is an optional inside an optional: the outer one tells that the query has run,
        // the inner one whether a row exists.
        QCOMPARE(*watch->value(), std::nullopt);
        save(info());
        // The re-run comes after the save has returned, so the value is waited for and not read at
        // once.
        POS_TRY_VERIFY(watch->value()->has_value());
        QCOMPARE((*watch->value())->terminalId, QStringLiteral("term-1"));
    }

    void providersFollowTheRow()
    {
        ProviderContainer container;
        // The container needs shared ownership, so the database leaves m_db, and cleanup finds an
        // empty pointer.
        std::shared_ptr<AppDb> db(std::move(m_db));
        // Set before the first watch, so that the providers are built on this database.
        container.overrideWith(dbProvider, db);
        auto config = container.watch(terminalConfigProvider);
        auto modules = container.watch(tillModulesProvider);
        QVERIFY(config->state().isLoading());
        // While the row is still loading the modules fall back to everything they start with,
        // procurement included.
        QVERIFY(modules->state().procurement);

        QSignalSpy configSpy(config.get(), &Notifier::changed);
        QVERIFY(configSpy.wait(pos::test::kWaitMs));
        QVERIFY(config->state().hasValue());
        // Loaded, but with no row: an unpaired till is a value of its own and not the loading
        // state.
        QCOMPARE(*config->state().value, std::nullopt);

        // Attached after the first load, so the count covers the save alone.
        QSignalSpy modulesSpy(modules.get(), &Notifier::changed);
        await(db->saveTerminal(info(), QStringLiteral("install-1"), kSync, kSync));
        POS_TRY_COMPARE(modulesSpy.count(), 1);
        QVERIFY(!modules->state().procurement);
        QVERIFY(modules->state().inventory);

        // A write that leaves modules_json alone reaches the row, not the modules.
        configSpy.clear();
        modulesSpy.clear();
        await(db->setLogoPath(QStringLiteral("/brand/logo_b")));
        POS_TRY_COMPARE(configSpy.count(), 1);
        QCOMPARE((*config->state().value)->logoPath, QStringLiteral("/brand/logo_b"));
        // The modules provider depends on the row but reports just a change of its own value. The
        // row's signal was waited for first, so a wrong report would have had its chance to
        // arrive.
        QCOMPARE(modulesSpy.count(), 0);
        // The subscriptions are given up before the container that serves them is disposed.
        config.reset();
        modules.reset();
        container.dispose();
    }
};

POS_TEST_GUILESS_MAIN(TerminalConfigStoreTest)
#include "terminal_config_store_test.moc"
