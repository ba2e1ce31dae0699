/*
 * Tests the facts that a provider container derives from a till's database and sync controller:
 * bills unsent, bills refused, last sync time and loop status. A helper struct builds the till and
 * puts its own database and controller into the container, so a change made through the struct is
 * what the watched facts should show. One test sets up a state before watching and checks the
 * result, and the other watches first and then changes the sources one by one. The sync loop is
 * not started, so each cycle runs through an explicit call.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_facts.h"
#include "features/sync/sync_providers.h"

#include <QTemporaryDir>
#include <QtTest>

#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

// A till over the fake backend whose sync loop is made but not started.
struct SyncFactsTill {
    SyncFactsTill()
    {
        b.signIn();
        db = b.openDb(dir.path());
        sync = std::make_shared<SyncController>(db, b.sharedApi(), b.reporter, b.clock, QStringLiteral("http://127.0.0.1"));
        container.overrideWith(dbProvider, db);
        container.overrideWith(syncControllerProvider, sync);
    }
    // Runs before the members are destroyed, so the container is disposed while the database,
    // controller and backend fixture still exist. The fixture is declared first and therefore goes
    // last.
    ~SyncFactsTill() { container.dispose(); }

    // Stores the terminal that the fake backend reports. A second call with a later time is how a
    // test moves the last sync time forward.
    void pair(const QDateTime& lastSync)
    {
        const TerminalInfo info = await(b.api->me());
        await(db->saveTerminal(info, QStringLiteral("install-1"), lastSync, lastSync));
    }
    void sell()
    {
        NewSale s;
        s.cashierId = QStringLiteral("c");
        s.cashierName = QStringLiteral("C");
        s.items = {NewSaleItem{QStringLiteral("tea"), QStringLiteral("SKU"), QStringLiteral("Tea"), 1, 100, 0, 0, 0, 100}};
        s.totalMinor = s.subtotalMinor = 100;
        await(db->saveSale(s));
    }

    test::BackendFixture b;
    QTemporaryDir dir;
    std::shared_ptr<AppDb> db;
    std::shared_ptr<SyncController> sync;
    ProviderContainer container;
};

} // namespace

class SyncFactsTest : public QObject {
    Q_OBJECT

private slots:
    void fourFacts_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<int>("sold");
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("backendDown");

        QTest::newRow("new till: nothing to say") << false << 0 << 0 << false;
        QTest::newRow("paired, all sent") << true << 0 << 0 << false;
        QTest::newRow("bills waiting") << true << 3 << 0 << false;
        QTest::newRow("some refused") << true << 3 << 2 << false;
        QTest::newRow("last cycle failed") << true << 1 << 0 << true;
    }
    void fourFacts()
    {
        QFETCH(bool, paired);
        QFETCH(int, sold);
        QFETCH(int, refused);
        QFETCH(bool, backendDown);
        SyncFactsTill t;
        const QDateTime lastSync = t.b.clock.now().addSecs(-600);
        if (paired) {
            t.pair(lastSync);
        }
        for (int i = 0; i < sold; ++i) {
            t.sell();
        }
        QMap<qint64, QString> refusals;
        // The keys stand for sale ids and count from 1, which relies on the new database each row
        // gets. With 3 sold and 2 refused, bills 1 and 2 are marked and one stays unsent.
        for (int i = 1; i <= refused; ++i) {
            refusals.insert(i, QStringLiteral("Bad bill"));
        }
        if (!refusals.isEmpty()) {
            await(t.db->markRejected(refusals));
        }
        // The backend stops only after pairing, because pairing itself asks it for the terminal.
        if (backendDown) {
            t.b.backend.stop();
            await(t.sync->syncNow());
        }

        auto facts = t.container.watch(syncFactsProvider);
        POS_TRY_COMPARE(facts->state().unsent, qint64(sold - refused));
        POS_TRY_COMPARE(facts->state().refused, qint64(refused));
        POS_TRY_COMPARE(facts->state().lastSyncAt, paired ? std::optional(lastSync) : std::nullopt);
        QCOMPARE(facts->state().status, t.sync->state());
        QCOMPARE(facts->state().status.offline, backendDown);
    }

    // Each source's change reaches the followers; the loop lives while
    // someone follows the facts.
    void followsItsSources()
    {
        SyncFactsTill t;
        t.pair(t.b.clock.now().addSecs(-600));
        auto facts = t.container.watch(syncFactsProvider);
        QVERIFY(t.container.exists(syncControllerProvider));
        // The spy starts after the first watch, so it counts only later changes: the sale, the new
        // sync time and the failed cycle. Extra notifications are allowed, hence at least 3.
        QSignalSpy changed(facts.get(), &Notifier::changed);

        t.sell();
        POS_TRY_COMPARE(facts->state().unsent, qint64(1));
        const QDateTime later = t.b.clock.now();
        t.pair(later);
        POS_TRY_COMPARE(facts->state().lastSyncAt, std::optional(later));
        t.b.backend.forceAnswer("GET", "/terminal/me", 500, Json{{"message", "down"}});
        await(t.sync->syncNow());
        POS_TRY_VERIFY(facts->state().status.offline);
        QVERIFY(changed.count() >= 3);

        // Drops the only follower. The till still holds its own pointer to the controller, so
        // these checks concern the container's entries, not the object's lifetime.
        facts.reset();
        QVERIFY(!t.container.exists(syncFactsProvider));
        QVERIFY(!t.container.exists(syncControllerProvider));
    }
};

POS_TEST_MAIN(SyncFactsTest)
#include "sync_facts_test.moc"
