/*
 * Runs whole sync cycles of a till against a fake backend and a real database, then checks the
 * requests made, the rows stored and the status published. A cycle uploads queued sales and keeps
 * their answers first, then pulls the terminal, cashiers, catalog and stock, and runs the hooks
 * once the pulled data is stored. The fixture, database and controller are shared members that
 * init builds afresh, and time moves only when a test advances the fake clock. Tests that expect
 * requests call pair() first, because an unpaired till sends nothing.
 */
#include "core/api/device_reporter_provider.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/checkout/after_sale_provider.h"
#include "features/gate/backend_provider.h"
#include "features/sync/connectivity.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_providers.h"
#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/db_support.h"
#include "support/stub_backend_api.h"
#include "support/test_main.h"

#include <QCoroSignal>
#include <QTemporaryDir>
#include <QtTest>

using namespace pos;
using fakebackend::SaleVerdict;

namespace {

// Given to the controller as its base address. The requests themselves go through the api object
// to the fake backend, so here this text only comes back in the message about an unreachable
// server.
const QString kBase = QStringLiteral("https://api.example.in/api/v1");

// The event id is what a test uses to script the backend's verdict on this sale, while n only
// keeps invoice numbers apart: n = 1 gives a number ending in 10001.
Json syncControllerSalePayload(const std::string& eventId, int n)
{
    return {{"event_id", eventId}, {"invoice_number", "BLR01-T1/" + std::to_string(10000 + n)},
        {"items", Json::array({Json{{"variant_id", "var_x"}, {"quantity", 1}, {"unit_price_minor", 1000}}})},
        {"totals", {{"total_minor", 1000}}}, {"payments", Json::array()}};
}

// The sync calls go to the real client; me() can be held until released.
class HeldApi final : public test::StubBackendApi {
public:
    // The wrapped api is held by reference, so it must outlive this object and any cycle still
    // running through it.
    explicit HeldApi(BackendApi& inner) : m_inner(inner) { }

    bool hold = false;
    bool waiting = false;
    Notifier release;

    // The hold flag is tested on entry only, so clearing it does not free a call that is already
    // suspended; that takes the release signal. The waiting flag tells the test that the call has
    // got as far as the wait, since a signal emitted before then would be missed and the call
    // would hang.
    QCoro::Task<TerminalInfo> me() override
    {
        if (hold) {
            waiting = true;
            co_await qCoro(&release, &Notifier::changed);
            waiting = false;
        }
        TerminalInfo info = co_await m_inner.me();
        co_return info;
    }
    QCoro::Task<CashierSync> cashiers() override { return m_inner.cashiers(); }
    QCoro::Task<void> heartbeat(Json body) override { return m_inner.heartbeat(std::move(body)); }
    QCoro::Task<CatalogPage> catalog(std::optional<qint64> v, qint64 offset) override { return m_inner.catalog(v, offset); }
    QCoro::Task<StockPage> stock(std::optional<QString> cursor, std::optional<QDateTime> since) override
    {
        return m_inner.stock(std::move(cursor), std::move(since));
    }
    QCoro::Task<WholesaleFeed> wholesaleFeed(std::optional<QString> v) override { return m_inner.wholesaleFeed(std::move(v)); }
    QCoro::Task<QList<SaleUploadResult>> uploadSales(std::vector<Json> sales) override
    {
        return m_inner.uploadSales(std::move(sales));
    }

private:
    BackendApi& m_inner;
};

} // namespace

class SyncControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::BackendFixture> m_fx;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<BackendApi> m_api;
    std::shared_ptr<Connectivity> m_connectivity;
    std::unique_ptr<SyncController> m_sync;
    QStringList m_calls; // the after-transaction steps, in order
    // Read through a hook each time the controller asks, so a test can set it after the controller
    // was made.
    std::optional<QString> m_cashier;
    int m_statusChecks = 0;

    test::FakeClock& clock() { return m_fx->clock; }
    fakebackend::FakeBackend& backend() { return m_fx->backend; }

    // Drops the old controller before building the next, so two never work on the same database at
    // once. The hooks do no real work: they append their name to m_calls, which makes the order of
    // the steps comparable as a list. Without an argument the controller gets the fixture's api.
    void makeController(std::shared_ptr<BackendApi> api = {})
    {
        m_sync.reset();
        SyncHooks hooks;
        hooks.refreshLogo = [this]() -> QCoro::Task<void> {
            m_calls << QStringLiteral("logo");
            co_return;
        };
        hooks.checkRelease = [this]() -> QCoro::Task<void> {
            m_calls << QStringLiteral("release");
            co_return;
        };
        hooks.signedInCashier = [this] { return m_cashier; };
        hooks.logout = [this] { m_calls << QStringLiteral("logout"); };
        hooks.clearBlock = [this] { m_calls << QStringLiteral("clearBlock"); };
        // Counted apart from m_calls because it runs on its own timer, and its calls would
        // otherwise disturb the compared list of steps.
        hooks.checkStatus = [this]() -> QCoro::Task<void> {
            ++m_statusChecks;
            co_return;
        };
        m_sync = std::make_unique<SyncController>(m_db, api ? api : m_api, m_fx->reporter, clock(), kBase, hooks, m_connectivity);
    }

    // Stores the terminal straight into the database without running a cycle. Its own GET of
    // /terminal/me is then cleared from the log, so tests can count requests from zero.
    void pair()
    {
        const TerminalInfo info = test::await(m_fx->api->me());
        test::await(m_db->saveTerminal(info, QStringLiteral("install-1"), clock().now(), clock().now()));
        backend().clearLog();
    }

    void sql(const QString& statement)
    {
        const auto job = [statement](Connection& c) { c.exec(statement); };
        test::runNow(*m_db, job);
    }
    // Writes a time as epoch seconds counted back from the fake clock, so 86401 means a day and
    // one second ago. The column name is pasted into the statement because SQL cannot bind an
    // identifier as a parameter.
    void setTime(const char* column, qint64 secsAgo)
    {
        sql(QStringLiteral("UPDATE terminal_config SET %1 = %2")
                .arg(QLatin1String(column))
                .arg(clock().now().toSecsSinceEpoch() - secsAgo));
    }

    qint64 enqueue(const std::string& eventId, int n)
    {
        return test::await(m_db->enqueue(QString::fromStdString(syncControllerSalePayload(eventId, n).dump())));
    }
    // Ordered by id, so the index of a row matches the order in which the test queued the entries.
    std::vector<OutboxEntry> outbox()
    {
        const auto job
            = [](Connection& c) { return c.select<SyncOutbox>(QStringLiteral("SELECT * FROM sync_outbox ORDER BY id")); };
        return test::runNow(*m_db, job);
    }
    // Dereferences the stored row without a check, so the till must have been paired before.
    TerminalConfig config() { return *test::await(m_db->getConfig()); }
    qint64 catalogCount()
    {
        const auto job
            = [](Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_items"))->toInteger(); };
        return test::runNow(*m_db, job);
    }
    int calls(const char* method, const char* path) { return backend().callCount(method, path); }
    void sync() { test::await(m_sync->syncNow()); }

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the outbox, log or clock of the one before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fx = std::make_unique<test::BackendFixture>();
        m_fx->signIn();
        m_db = m_fx->openDb(m_dir->path());
        m_api = m_fx->sharedApi();
        m_connectivity = std::make_shared<Connectivity>();
        m_calls.clear();
        m_cashier.reset();
        m_statusChecks = 0;
        makeController();
    }
    // The controller goes first because it was given the fixture's clock and reporter. The
    // directory is left for the next init to replace, by which time the test's hold on the
    // database is gone.
    void cleanup()
    {
        m_sync.reset();
        m_db.reset();
        m_fx.reset();
    }

    void unpairedTillDoesNothing()
    {
        // Nothing was paired, so the cycle must end without a request and without reporting an
        // error.
        sync();
        QVERIFY(backend().requests().empty());
        QCOMPARE(m_sync->state(), SyncStatus{});
    }

    // Accepted with a remark, refused with and without a message, and one
    // the answer left out.
    void uploadAnswers()
    {
        pair();
        const Json flags = Json::array({Json{{"code", "price_differs"}, {"message", nullptr}}});
        backend().setSaleVerdict("e-ok", {SaleVerdict::Kind::Accept, {}, flags});
        backend().setSaleVerdict("e-bad", {SaleVerdict::Kind::Reject, "The invoice number was used before.", Json::array()});
        backend().setSaleVerdict("e-mute", {SaleVerdict::Kind::Reject, "", Json::array()});
        backend().setSaleVerdict("e-gone", {SaleVerdict::Kind::Omit, {}, Json::array()});
        // Rows follow this order and not that of the verdicts above: e-gone is rows[2] and e-mute
        // is rows[3].
        enqueue("e-ok", 1);
        enqueue("e-bad", 2);
        enqueue("e-gone", 3);
        enqueue("e-mute", 4);

        sync();

        // Refused and unanswered bills are not a failed cycle, so the status stays at its default.
        // They show in their outbox rows instead.
        QCOMPARE(m_sync->state(), SyncStatus{});
        const auto rows = outbox();
        QCOMPARE(rows[0].status, QStringLiteral("sent"));
        QVERIFY(rows[0].serverRef && rows[0].serverRef->startsWith(QStringLiteral("ORD-")));
        QCOMPARE(rows[0].flagsJson, QStringLiteral(R"([{"code":"price_differs","message":null}])"));
        QCOMPARE(rows[1].status, QStringLiteral("rejected"));
        QCOMPARE(rows[1].lastError, QStringLiteral("The invoice number was used before."));
        // A bill the answer does not mention is neither sent nor refused. It stays queued and the
        // try is counted.
        QCOMPARE(rows[2].status, QStringLiteral("pending"));
        QCOMPARE(rows[2].attempts, 1);
        QCOMPARE(rows[3].status, QStringLiteral("rejected"));
        // The backend refused this one with an empty message, so the till puts its own sentence in
        // the row.
        QCOMPARE(rows[3].lastError, QStringLiteral("The server did not accept this bill."));
        const auto uploads = backend().requestsTo("POST", "/terminal/sales");
        QCOMPARE(uploads.size(), std::size_t(1));
        QCOMPARE(uploads[0].json()["sales"].size(), std::size_t(4));

        // Only the pending one goes again, with its attempts rising.
        sync();
        // The log still holds the first upload, so the newest one is taken from the back.
        const auto again = backend().requestsTo("POST", "/terminal/sales");
        QCOMPARE(again.back().json()["sales"].size(), std::size_t(1));
        QCOMPARE(again.back().json()["sales"][0]["event_id"], "e-gone");
        QCOMPARE(outbox()[2].attempts, 2);
    }

    void emptyQueueStillPulls()
    {
        pair();
        sync();
        // An empty queue skips the upload altogether and does not post an empty list.
        QCOMPARE(calls("POST", "/terminal/sales"), 0);
        QCOMPARE(calls("GET", "/terminal/me"), 1);
        QCOMPARE(calls("GET", "/terminal/stock"), 1);
        QVERIFY(config().lastSyncAt.has_value());
    }

    // The upload went through but a pull failed: what the backend answered
    // is kept, nothing pulled is stored.
    void laterPullFailureKeepsTheAnswers()
    {
        pair();
        backend().setCatalog({Json{{"id", "var_x"}, {"product_id", "p"}, {"sku", "X"}, {"name", "X"}, {"product_name", "X"},
            {"variant_name", "X"}, {"price_minor", 1000}, {"tax_rate_bps", 0}, {"track_stock", false}}});
        backend().setSaleVerdict("e-bad", {SaleVerdict::Kind::Reject, "Refused.", Json::array()});
        backend().setSaleVerdict("e-gone", {SaleVerdict::Kind::Omit, {}, Json::array()});
        enqueue("e-ok", 1);
        enqueue("e-bad", 2);
        enqueue("e-gone", 3);
        // Applies to one request only, which is why the second cycle below gets through without
        // resetting anything.
        backend().forceAnswer("GET", "/terminal/stock", 500, fakebackend::wire::errorBody("Stock is being recounted"));
        // Pairing already stored a sync time. The clock then moves a minute on, so a failed cycle
        // that wrongly renewed the time would show as a difference.
        const QDateTime syncedBefore = *config().lastSyncAt;
        clock().advanceSecs(60);

        sync();

        QVERIFY(m_sync->state().offline);
        QCOMPARE(
            m_sync->state().lastError, QStringLiteral("The server answered 500 for /terminal/stock: Stock is being recounted."));
        auto rows = outbox();
        QCOMPARE(rows[0].status, QStringLiteral("sent"));
        QVERIFY(rows[0].serverRef && rows[0].serverRef->startsWith(QStringLiteral("ORD-")));
        // Attempts count the tries that brought no verdict, so a sale accepted the first time
        // stays at 0 while the omitted one goes to 1.
        QCOMPARE(rows[0].attempts, 0);
        QCOMPARE(rows[1].status, QStringLiteral("rejected"));
        QCOMPARE(rows[2].attempts, 1);
        QCOMPARE(catalogCount(), 0);
        QCOMPARE(*config().lastSyncAt, syncedBefore);
        // The hooks belong after the pulled data is stored, so a cycle that fails before that runs
        // none of them.
        QVERIFY(m_calls.isEmpty());

        sync();

        QCOMPARE(m_sync->state(), SyncStatus{});
        QCOMPARE(catalogCount(), 1);
        const auto uploads = backend().requestsTo("POST", "/terminal/sales");
        QCOMPARE(uploads.back().json()["sales"].size(), std::size_t(1));
        QCOMPARE(uploads.back().json()["sales"][0]["event_id"], "e-gone");
        // Two uploads reached the backend, but the accepted sale was only in the first, so it is
        // booked once.
        QCOMPARE(backend().snapshot().acceptedOrder, std::vector<std::string>{"e-ok"});
    }

    // A catalog feed with one repeated item id fails every cycle's catalog
    // replace; the sale the backend accepted is sent once and counted sent.
    void acceptedSaleSurvivesAFailingCatalog()
    {
        pair();
        const Json item = {{"id", "var_x"}, {"product_id", "p"}, {"sku", "X"}, {"name", "X"}, {"product_name", "X"},
            {"variant_name", "X"}, {"price_minor", 1000}, {"tax_rate_bps", 0}, {"track_stock", false}};
        // The same item twice gives two rows with one id. The upload comes before this failure, so
        // its result must not be undone along with the catalog.
        backend().setCatalog({item, item});
        enqueue("e-1", 1);

        // The first round sends the sale and the next two find nothing left to send, yet each
        // still fails on the catalog.
        for (int i = 0; i < 3; ++i) {
            sync();
            QVERIFY(m_sync->state().offline);
            QVERIFY(m_sync->state().lastError->startsWith(QStringLiteral("Sync failed: ")));
        }

        QCOMPARE(outbox()[0].status, QStringLiteral("sent"));
        QCOMPARE(backend().requestsTo("POST", "/terminal/sales").size(), std::size_t(1));
        QCOMPARE(test::await(m_db->queueReport()).unsent, 0);
        QCOMPARE(catalogCount(), 0);
    }

    // Entries that hold no sale record are refused with a reason; the rest
    // go up and the pulls run.
    void unreadableEntriesAreSetAside()
    {
        pair();
        enqueue("e-1", 1);
        // Valid JSON that is not an object, text that is not JSON at all, and 2000 opening
        // brackets that are never closed, which would nest very deeply in a parser.
        const QStringList bad{QStringLiteral("[1, 2]"), QStringLiteral("not json"), QStringLiteral("\"e-x\""),
            QStringLiteral("null"), QString(2000, QLatin1Char('['))};
        for (const QString& payload : bad) {
            test::await(m_db->enqueue(payload));
        }
        enqueue("e-2", 2);

        sync();

        QCOMPARE(m_sync->state(), SyncStatus{});
        const auto rows = outbox();
        QCOMPARE(rows.size(), std::size_t(bad.size() + 2));
        QCOMPARE(rows.front().status, QStringLiteral("sent"));
        QCOMPARE(rows.back().status, QStringLiteral("sent"));
        // With five damaged entries there are seven rows: i runs from 1 to 5 and row i holds bad[i
        // - 1]. Comparing i + 1 with the size leaves out the last row, which is the good sale e-2.
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            QCOMPARE(rows[i].status, QStringLiteral("rejected"));
            QCOMPARE(rows[i].lastError, QStringLiteral("The till could not read this bill's saved record, so it was not sent."));
            // The refused record keeps its text exactly as it was queued, so nothing of the bill
            // is lost.
            QCOMPARE(rows[i].payloadJson, bad[qsizetype(i - 1)]);
        }
        const auto uploads = backend().requestsTo("POST", "/terminal/sales");
        QCOMPARE(uploads.size(), std::size_t(1));
        QCOMPARE(uploads[0].json()["sales"].size(), std::size_t(2));
        QCOMPARE(calls("GET", "/terminal/stock"), 1);
        QCOMPARE(test::await(m_db->queueReport()).refused, qint64(bad.size()));

        // Only damaged entries left: nothing to send, and the cycle goes on.
        test::await(m_db->enqueue(QStringLiteral("[]")));
        backend().clearLog();
        sync();
        QCOMPARE(m_sync->state(), SyncStatus{});
        QCOMPARE(calls("POST", "/terminal/sales"), 0);
        QCOMPARE(calls("GET", "/terminal/me"), 1);
        QCOMPARE(outbox().back().status, QStringLiteral("rejected"));
    }

    // Pages that never end make the cycle fail after a bounded number of
    // requests; the sale uploaded before is kept as sent.
    void pullsThatNeverEnd_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("repeatOffset");
        QTest::addColumn<bool>("repeatCursor");
        QTest::addColumn<qint64>("overstate");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        // 600 items do not fit one page of 500, so a second page is asked for. When offset 0 comes
        // again the cycle stops, after two requests.
        QTest::newRow("catalog offset repeats")
            << 600 << true << false << qint64(0) << "/terminal/catalog" << 2
            << "Sync failed: the server sent catalog offset 0 twice, so its pages would never end";
        // Three items would fit one page, and the overstated total is what makes the till ask for
        // another. Errors are compared by their beginning, so the rest of the cursor after "500@"
        // is left open.
        QTest::newRow("stock cursor repeats")
            << 3 << false << true << qint64(1000) << "/terminal/stock" << 2 << "Sync failed: the server sent stock cursor \"500@";
        // Three items in one page: a hundred pages is the limit.
        QTest::newRow("stock rows overstated") << 3 << false << false << qint64(1000000) << "/terminal/stock" << 100
                                               << "Sync failed: the server's stock pages did not end after 100 pages";
        // A catalog said to be larger than a till holds is refused at its
        // first page, before any more are pulled.
        QTest::newRow("catalog past what a till holds")
            << 600 << false << false << qint64(999999999 - 600) << "/terminal/catalog" << 1
            << "Sync failed: the server's catalog of 999999999 items is more than the 2000000 a till can hold";
    }
    void pullsThatNeverEnd()
    {
        QFETCH(int, items);
        QFETCH(bool, repeatOffset);
        QFETCH(bool, repeatCursor);
        QFETCH(qint64, overstate);
        QFETCH(QString, path);
        QFETCH(int, requests);
        QFETCH(QString, error);
        pair();
        std::vector<Json> catalog;
        for (int i = 0; i < items; ++i) {
            const std::string id = "var_" + std::to_string(i);
            catalog.push_back({{"id", id}, {"product_id", "p"}, {"sku", id}, {"name", id}, {"product_name", id},
                {"variant_name", "D"}, {"price_minor", 100}, {"tax_rate_bps", 0}, {"track_stock", true}});
            backend().setStock(id, 5);
        }
        backend().setCatalog(catalog);
        backend().update([&](fakebackend::BackendState& s) {
            s.hostilePaging.repeatCatalogOffset = repeatOffset;
            s.hostilePaging.repeatStockCursor = repeatCursor;
            // Raises the total the backend claims above the true count. With 600 items, 999999399
            // more gives the 999999999 named in the last row's error.
            s.hostilePaging.overstateTotal = overstate;
        });
        enqueue("e-1", 1);

        sync();

        QVERIFY(m_sync->state().offline);
        QVERIFY2(m_sync->state().lastError->startsWith(error), qPrintable(*m_sync->state().lastError));
        QCOMPARE(calls("GET", path.toUtf8().constData()), requests);
        QCOMPARE(outbox()[0].status, QStringLiteral("sent"));
        // No full stock pull is recorded, so a later cycle cannot mistake this broken one for a
        // complete base to build changes on.
        QVERIFY(!config().stockFullAt);
        QCOMPARE(catalogCount(), 0);
    }

    // The backend booked the sale but its answer never arrived: the resend
    // is answered as a duplicate and the sale is marked sent once.
    void resendAfterLostAnswer()
    {
        pair();
        const qint64 id = enqueue("e-1", 1);
        // The backend books the sale but the till gets a 502, so the till cannot tell this from a
        // sale that never arrived.
        backend().loseAnswers("POST", "/terminal/sales");

        sync();
        QVERIFY(m_sync->state().offline);
        QCOMPARE(m_sync->state().lastError, QStringLiteral("The server answered 502 for /terminal/sales."));
        // Without an answer the only sound choice is to keep the bill queued and send it again
        // under the same event id.
        QCOMPARE(outbox()[0].status, QStringLiteral("pending"));

        sync();
        QVERIFY(!m_sync->state().offline);
        const auto rows = outbox();
        QCOMPARE(rows[0].id, id);
        QCOMPARE(rows[0].status, QStringLiteral("sent"));
        QVERIFY(rows[0].serverRef.has_value());
        // Two uploads carried e-1 but it was booked once, because the backend recognises the event
        // id. The till in turn takes the duplicate answer as success.
        QCOMPARE(backend().snapshot().acceptedOrder, std::vector<std::string>{"e-1"});
        const auto uploads = backend().requestsTo("POST", "/terminal/sales");
        QCOMPARE(uploads.size(), std::size_t(2));

        // A scripted duplicate answer is taken as accepted too.
        backend().setSaleVerdict("e-2", {SaleVerdict::Kind::Duplicate, {}, Json::array()});
        enqueue("e-2", 2);
        sync();
        QCOMPARE(outbox()[1].status, QStringLiteral("sent"));
    }

    void networkFailure()
    {
        pair();
        // With the backend stopped there is no HTTP status to report, so the message names the
        // base address and not a path.
        backend().stop();
        sync();
        QVERIFY(m_sync->state().offline);
        QCOMPARE(m_sync->state().lastError, "Could not reach the server at " + kBase + " (no answer, or it took too long).");
        // The flag must be cleared on the failure path too, or the till would look busy for good.
        QVERIFY(!m_sync->state().syncing);
    }

    void catalogChangingWhileRead()
    {
        pair();
        std::vector<Json> items;
        for (int i = 0; i < 600; ++i) {
            const std::string id = "var_" + std::to_string(i);
            items.push_back({{"id", id}, {"product_id", "p"}, {"sku", id}, {"name", id}, {"product_name", id},
                {"variant_name", "D"}, {"price_minor", 100}, {"tax_rate_bps", 0}, {"track_stock", false}});
        }
        backend().setCatalog(items);
        // The catalog changes after its first page, so the two pages needed for 600 items belong
        // to different versions. Storing them together would mix old and new rows.
        backend().update([](fakebackend::BackendState& s) { s.catalogChangeAfterPages = 1; });

        sync();
        // This is not treated as a failure: the cycle finishes but leaves the catalog and its
        // version unset, so the next one reads it all again.
        QVERIFY(!m_sync->state().offline);
        QCOMPARE(catalogCount(), 0);
        QVERIFY(!config().catalogVersion);

        sync();
        QCOMPARE(catalogCount(), 600);
        QCOMPARE(config().catalogVersion, backend().snapshot().catalogVersion);
        // Known and unchanged: one page, nothing replaced.
        backend().clearLog();
        sync();
        // A full read of 600 items takes two requests, so a single one shows that the till stopped
        // once it saw the version it already has.
        QCOMPARE(calls("GET", "/terminal/catalog"), 1);
    }

    // Pages of catalog and of stock are kept apart while pulled and put
    // together where they are stored: every row of every page lands, each
    // with its own figures.
    void pagedPullsStoreEveryRow()
    {
        pair();
        backend().seedLargeCatalog(1234); // three pages of each at 500 a page

        sync();

        QVERIFY(!m_sync->state().offline);
        // 1234 items make pages of 500, 500 and 234.
        QCOMPARE(calls("GET", "/terminal/catalog"), 3);
        QCOMPARE(backend().requestsTo("GET", "/terminal/stock").size(), std::size_t(3));
        QCOMPARE(catalogCount(), 1234);
        const auto read = [](Connection& c) {
            QList<qint64> out;
            out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM stock_levels"))->toInteger();
            // The first item, both sides of the first page border, and the very last item. Their
            // expected stock is 10, 59, 60 and 73, so a row shifted or taken from another page
            // would give a different figure.
            for (const char* id : {"var_000000", "var_000499", "var_000500", "var_001233"}) {
                out << c.scalar(QStringLiteral("SELECT available FROM stock_levels WHERE variant_id = ?"), {QString::fromLatin1(id)})
                           ->toInteger();
            }
            return out;
        };
        // The fake backend gives item i 10 + i % 90 available.
        QCOMPARE(test::runNow(*m_db, read), (QList<qint64>{1234, 10, 10 + 499 % 90, 10 + 500 % 90, 10 + 1233 % 90}));
    }

    // A pull that fails part-way stores nothing of it: the catalog stored
    // before stays whole, with its codes, version and stock, and the next
    // cycle that gets every page replaces it whole.
    void pullFailingMidwayKeepsTheOldCatalog()
    {
        pair();
        backend().seedLargeCatalog(2500); // five pages at 500 a page
        sync();
        QVERIFY(!m_sync->state().offline);
        const std::optional<qint64> oldVersion = config().catalogVersion;
        // Reads the three table sizes, the number of items whose primary code agrees with their
        // own barcode, and the price of the last item. Together they show whether any part of the
        // stored catalog was touched.
        const auto read = [](Connection& c) {
            QList<qint64> out;
            for (const char* table : {"catalog_items", "catalog_barcodes", "stock_levels"}) {
                out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))->toInteger();
            }
            out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_barcodes b JOIN catalog_items i ON i.id = b.variant_id "
                                           "WHERE b.is_primary AND b.barcode = i.barcode"))
                       ->toInteger();
            out << c.scalar(QStringLiteral("SELECT price_minor FROM catalog_items WHERE id = 'var_002499'"))->toInteger();
            return out;
        };
        // The last item has index 2499, and 2499 % 500 is 499, so its price is 1000 + 4990 = 5990.
        const QList<qint64> stored{2500, 2500, 2500, 2500, 1000 + (2499 % 500) * 10};
        QCOMPARE(test::runNow(*m_db, read), stored);

        backend().seedLargeCatalog(2400);
        // Pages at offsets 0 and 500 still arrive and the one at 1000 fails. The till therefore
        // already holds 1000 new items when it has to give them up.
        backend().update([](fakebackend::BackendState& s) { s.hostilePaging.failCatalogFromOffset = 1000; });
        sync();

        QVERIFY(m_sync->state().offline);
        // The log was not cleared in between: five pages from the first cycle, then two good ones
        // and the failing one.
        QCOMPARE(calls("GET", "/terminal/catalog"), 5 + 3);
        QCOMPARE(test::runNow(*m_db, read), stored);
        QCOMPARE(config().catalogVersion, oldVersion);

        backend().update([](fakebackend::BackendState& s) { s.hostilePaging.failCatalogFromOffset = -1; });
        sync();

        QVERIFY(!m_sync->state().offline);
        QCOMPARE(config().catalogVersion, backend().snapshot().catalogVersion);
        const auto after = [](Connection& c) {
            QList<qint64> out;
            for (const char* table : {"catalog_items", "catalog_barcodes"}) {
                out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))->toInteger();
            }
            // Item 2399 is the last of the new catalog, while 2400 existed only in the old one.
            // Finding the first and not the second shows that the old rows were replaced and not
            // merged with the new.
            out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_items WHERE id = 'var_002399'"))->toInteger();
            out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM catalog_items WHERE id = 'var_002400'"))->toInteger();
            return out;
        };
        QCOMPARE(test::runNow(*m_db, after), (QList<qint64>{2400, 2400, 1, 0}));
    }

    void stockPullKind_data()
    {
        QTest::addColumn<qint64>("fullAgo");
        QTest::addColumn<bool>("full");
        // The limit is exclusive: at exactly 86400 seconds the last full pull still counts, and
        // one second more makes it too old.
        QTest::newRow("exactly 24 h: changes only") << qint64(86400) << false;
        QTest::newRow("24 h and a second: full") << qint64(86401) << true;
    }
    void stockPullKind()
    {
        QFETCH(qint64, fullAgo);
        QFETCH(bool, full);
        pair();
        // Gives a changes-only pull a time to start from, so that the age of the last full pull
        // alone decides between the two kinds.
        setTime("stock_since", 3600);
        setTime("stock_full_at", fullAgo);
        backend().setStock("var_a", 5);

        sync();

        const auto pulls = backend().requestsTo("GET", "/terminal/stock");
        QCOMPARE(pulls.size(), std::size_t(1));
        // A full pull is recognised by having no "since" in its query.
        QCOMPARE(!pulls[0].queryValue("since").has_value(), full);
        const TerminalConfig row = config();
        // Only a full pull renews this time. The fake clock stands still during the cycle, so the
        // comparison can be exact.
        QCOMPARE(*row.stockFullAt == clock().now(), full);
    }

    void graceBoundary_data()
    {
        QTest::addColumn<qint64>("lastSyncAgo");
        QTest::addColumn<qint64>("pairedAgo");
        QTest::addColumn<bool>("expired");
        // 72 hours are 259200 seconds, and the limit itself still passes. The pairing lies 400000
        // seconds back, over 111 hours, so this row would expire if the pairing time were used
        // although a sync is known.
        QTest::newRow("synced exactly 72 h ago") << qint64(259200) << qint64(400000) << false;
        QTest::newRow("synced 72 h and a second ago") << qint64(259201) << qint64(400000) << true;
        // Here -1 stands for no sync at all, stored as NULL below, and the age of the pairing is
        // judged instead.
        QTest::newRow("never synced, paired 73 h ago") << qint64(-1) << qint64(73 * 3600) << true;
        QTest::newRow("never synced, paired 71 h ago") << qint64(-1) << qint64(71 * 3600) << false;
    }
    void graceBoundary()
    {
        QFETCH(qint64, lastSyncAgo);
        QFETCH(qint64, pairedAgo);
        QFETCH(bool, expired);
        pair();
        setTime("paired_at", pairedAgo);
        if (lastSyncAgo < 0) {
            sql(QStringLiteral("UPDATE terminal_config SET last_sync_at = NULL"));
        } else {
            setTime("last_sync_at", lastSyncAgo);
        }
        // Evaluates the stored times alone, without a cycle, since a successful cycle would clear
        // the very state being tested.
        test::await(m_sync->evaluateGrace());
        QCOMPARE(m_sync->state().graceExpired, expired);

        // A successful cycle clears it.
        sync();
        QVERIFY(!m_sync->state().graceExpired);
    }

    // Five requests during one cycle: one follow-up, and all complete after it.
    void requestsDuringCycleFoldIntoOneFollowUp()
    {
        pair();
        auto held = std::make_shared<HeldApi>(*m_fx->api);
        makeController(held);
        held->hold = true;
        QCoro::Task<void> first = m_sync->syncNow();
        // The task starts running when it is called and not when it is awaited, so the cycle is
        // already under way here.
        QVERIFY(m_sync->state().syncing);
        std::vector<QCoro::Task<void>> more;
        for (int i = 0; i < 5; ++i) {
            more.push_back(m_sync->syncNow());
        }
        // The signal may only be sent once me() is suspended on it, or it would be lost.
        POS_TRY_VERIFY(held->waiting);
        // Cleared before the signal, so that the follow-up cycle passes through me() without being
        // held as well.
        held->hold = false;
        emit held->release.changed();

        test::await(std::move(first));
        // Already 2 when the first call returns: it too completes only after the follow-up that
        // the others asked for.
        QCOMPARE(calls("GET", "/terminal/me"), 2);
        for (auto& task : more) {
            test::await(std::move(task));
        }
        // Awaiting the five joined calls starts nothing new; they all shared that one follow-up.
        QCOMPARE(calls("GET", "/terminal/me"), 2);
        QVERIFY(!m_sync->state().syncing);
        QVERIFY(!m_sync->isRunning());
    }

    void stepsAfterTheTransaction_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("cashier still listed") << true << QStringList{"logo", "release", "clearBlock"};
        // The signed-in cashier is missing from the pulled list, so a logout is added before the
        // block is cleared. The other steps and their order stay the same.
        QTest::newRow("cashier gone") << false << QStringList{"logo", "release", "logout", "clearBlock"};
    }
    void stepsAfterTheTransaction()
    {
        QFETCH(bool, listed);
        QFETCH(QStringList, steps);
        const std::string kept = backend().addCashier("Asha Rao", "123456", {"cashier"}, {});
        pair();
        // The kept id is one the backend lists, while "usr_gone" was never added there.
        m_cashier = listed ? QString::fromStdString(kept) : QStringLiteral("usr_gone");
        sync();
        QCOMPARE(m_calls, steps);
    }

    void heartbeatWhenDue()
    {
        pair();
        sync();
        auto beats = backend().snapshot().heartbeats;
        QCOMPARE(beats.size(), std::size_t(1));
        QCOMPARE(beats[0]["unsent_bills"], 0);
        QCOMPARE(beats[0]["app_version"], "0.1.0");

        // An hour with an unchanged queue is not enough for another heartbeat.
        clock().advanceSecs(3600);
        sync();
        QCOMPARE(backend().snapshot().heartbeats.size(), std::size_t(1));

        // A change in the queue is reported at once.
        backend().setSaleVerdict("e-gone", {SaleVerdict::Kind::Omit, {}, Json::array()});
        // The backend never answers for this bill, so it stays unsent and the reported count goes
        // from 0 to 1.
        enqueue("e-gone", 1);
        sync();
        beats = backend().snapshot().heartbeats;
        QCOMPARE(beats.size(), std::size_t(2));
        QCOMPARE(beats[1]["unsent_bills"], 1);
        QVERIFY(beats[1].contains("oldest_unsent_at"));

        // The bill is tried again and its attempts rise, but the number of unsent bills stays 1,
        // so no heartbeat follows.
        sync();
        QCOMPARE(backend().snapshot().heartbeats.size(), std::size_t(2));
        // Six hours after the last heartbeat one is due again, even though the queue has not
        // changed.
        clock().advanceSecs(6 * 3600);
        sync();
        QCOMPARE(backend().snapshot().heartbeats.size(), std::size_t(3));
    }

    void refreshIfStale_data()
    {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<int>("cycles");
        // The age at which a sync counts as stale lies above 10 seconds and at most at 30.
        QTest::newRow("10 s after a sync") << qint64(10) << 0;
        QTest::newRow("30 s after a sync") << qint64(30) << 1;
    }
    void refreshIfStale()
    {
        QFETCH(qint64, after);
        QFETCH(int, cycles);
        pair();
        sync();
        backend().clearLog();
        clock().advanceSecs(after);
        test::await(m_sync->refreshIfStale());
        QCOMPARE(calls("GET", "/terminal/me"), cycles);
    }

    // The start, the 900 s timer, connectivity and the 60 s status check,
    // all on the fake clock.
    void triggers()
    {
        pair();
        m_sync->start();
        // The first cycle is scheduled on the clock and not run inside start(), so even a step of
        // zero is needed to let it begin.
        clock().advanceMs(0);
        POS_TRY_COMPARE(calls("GET", "/terminal/me"), 1);
        // Each trigger waits for the loop to be idle, because a request made during a cycle would
        // be folded into a follow-up and the counts would no longer tell the triggers apart.
        POS_TRY_VERIFY(!m_sync->isRunning());

        clock().advanceSecs(60);
        QCOMPARE(m_statusChecks, 1);

        // 60 + 840 reaches the 900 seconds after the start at which the timer asks for the second
        // cycle.
        clock().advanceSecs(840);
        POS_TRY_COMPARE(calls("GET", "/terminal/me"), 2);
        POS_TRY_VERIFY(!m_sync->isRunning());

        // Losing the network and getting it back must give one cycle between them. The count is
        // compared again once the loop is idle, to catch a second one.
        emit m_connectivity->changed({QStringLiteral("none")});
        emit m_connectivity->changed({QStringLiteral("wifi")});
        POS_TRY_COMPARE(calls("GET", "/terminal/me"), 3);
        POS_TRY_VERIFY(!m_sync->isRunning());
        QCOMPARE(calls("GET", "/terminal/me"), 3);

        // Gone: no timer calls back.
        m_sync.reset();
        // A whole timer period passes and the network reports a change, and neither may reach the
        // destroyed controller.
        clock().advanceSecs(900);
        emit m_connectivity->changed({QStringLiteral("wifi")});
        QCOMPARE(calls("GET", "/terminal/me"), 3);
    }

    // The providers wire the loop to the rest of the till: it starts when
    // first watched, runs its steps through the container, and goes with
    // its last watch.
    void providers()
    {
        pair();
        const std::string manifest = "/releases/pos/latest.json";
        backend().setStaticFile(manifest, R"({"version":"9.9.9"})", "application/json");
        // Set before the controller is first watched, so that the release check already finds the
        // fake backend's manifest.
        qputenv("VANTREL_RELEASE_MANIFEST", QByteArray::fromStdString(backend().urlFor(manifest)));
        const QTemporaryDir home;
        // Points the data directory at a temporary one, so the test does not touch the files of
        // whoever runs it.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        {
            ProviderContainer container;
            container.overrideWith(dbProvider, m_db);
            container.overrideWith(backendProvider, m_api);
            container.overrideWith(secureStoreProvider, m_fx->sharedStore());
            // The fixture owns the reporter, so the shared pointer gets a deleter that does
            // nothing. With the default one the container would delete an object that is not its
            // own.
            container.overrideWith(
                deviceReporterProvider, std::shared_ptr<DeviceReporter>(&m_fx->reporter, [](DeviceReporter*) {}));
            container.overrideWith(connectivityProvider, m_connectivity);
            {
                ProviderWatch<SyncController> sync = container.watch(syncControllerProvider);
                ProviderWatch<SyncLogNotifier> log = container.watch(syncLogProvider({SyncLogFilter::all, 0}));
                // The manifest is fetched by the release step, so this shows that the real hook
                // ran at the end of a cycle.
                POS_TRY_COMPARE(backend().callCount("GET", manifest), 1);
                POS_TRY_VERIFY(!sync->isRunning());
                QVERIFY(!sync->state().offline);
                POS_TRY_VERIFY(log->state().hasValue());
            }
            // Both watches ended with the inner block, and the container itself is still alive, so
            // it is the last watch going that removes the controller and the log.
            QVERIFY(!container.exists(syncControllerProvider));
            QVERIFY(!container.exists(syncLogProvider({SyncLogFilter::all, 0})));
        }
        // Environment variables belong to the whole process and would otherwise reach the tests
        // that run after this one.
        qunsetenv("VANTREL_RELEASE_MANIFEST");
        qunsetenv("XDG_DATA_HOME");
    }

    // A stored sale asks the running loop for a cycle at once.
    void afterSaleRequestsACycle()
    {
        pair();
        ProviderContainer container;
        container.overrideWith(dbProvider, m_db);
        container.overrideWith(backendProvider, m_api);
        container.overrideWith(secureStoreProvider, m_fx->sharedStore());
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&m_fx->reporter, [](DeviceReporter*) {}));
        container.overrideWith(connectivityProvider, m_connectivity);
        // This watch must stay alive for the whole test, since the controller goes with its last
        // watch.
        ProviderWatch<SyncController> sync = container.watch(syncControllerProvider);
        POS_TRY_COMPARE(calls("GET", "/terminal/me"), 1);
        // The cycle from the start has to be over first, so that the second request can only come
        // from the sale.
        POS_TRY_VERIFY(!sync->isRunning());

        (*container.read(afterSaleProvider))();
        POS_TRY_COMPARE(calls("GET", "/terminal/me"), 2);
        POS_TRY_VERIFY(!sync->isRunning());
    }

    // Disposed mid-cycle: nothing is published and the waiters complete.
    void disposedDuringCycle()
    {
        pair();
        // This local pointer keeps the api alive after the controller is gone, which matters
        // because me() is still suspended inside it.
        auto held = std::make_shared<HeldApi>(*m_fx->api);
        makeController(held);
        held->hold = true;
        QCoro::Task<void> first = m_sync->syncNow();
        QCoro::Task<void> joined = m_sync->syncNow();
        POS_TRY_VERIFY(held->waiting);
        // Destroys the controller while one call is held in me() and the other is waiting to be
        // served by a follow-up.
        m_sync.reset();
        emit held->release.changed();
        test::await(std::move(first));
        test::await(std::move(joined));
        // The cashiers are pulled after me(), so a count of 0 shows that the woken cycle noticed
        // the controller was gone and went no further.
        QCOMPARE(calls("GET", "/terminal/cashiers"), 0);
    }
};

POS_TEST_GUILESS_MAIN(SyncControllerTest)
#include "sync_controller_test.moc"
