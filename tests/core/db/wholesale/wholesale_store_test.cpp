/*
 * Puts wholesale feeds through applyWholesale on a fresh database and checks what the account,
 * price list and price queries return afterwards. Small builders make a default feed of two
 * accounts, one list and three prices under version v7, and the tests bend it to their case before
 * applying it. The slots share m_db, which init() rebuilds and cleanup() drops, so no row passes
 * from one test to the next. Where a feed must leave the store alone, the text of snapshot() is
 * compared before and after.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;

namespace {

// Derives the customer id and account code from the id, so "a3" gives "cust-a3" and "ACC-a3",
// which later checks spell out. The remaining fields keep their defaults until a test sets them.
BusinessAccount wholesaleStoreAccount(const QString& id, const QString& legalName)
{
    BusinessAccount a;
    a.id = id;
    a.customerId = QStringLiteral("cust-") + id;
    a.accountCode = QStringLiteral("ACC-") + id;
    a.legalName = legalName;
    return a;
}

ListPrice price(const QString& list, const QString& variant, qint64 minQty, qint64 priceMinor)
{
    return ListPrice{list, variant, minQty, priceMinor};
}

// Passing std::nullopt gives a feed that still carries rows but no version, a case that must store
// the rows and leave the stored version null.
WholesaleFeed feed(std::optional<QString> version = QStringLiteral("v7"))
{
    WholesaleFeed f;
    f.enabled = true;
    f.version = std::move(version);
    f.accounts = {wholesaleStoreAccount("a1", "Anand Stores"), wholesaleStoreAccount("a2", "Bharat Traders")};
    f.priceLists = {PriceListInfo{QStringLiteral("pl1"), QStringLiteral("Trade"), true}};
    // Two quantity breaks for v1 and one for v2 make the three rows that the price counts below
    // expect.
    f.prices = {price("pl1", "v1", 1, 900), price("pl1", "v1", 10, 850), price("pl1", "v2", 5, 400)};
    return f;
}

} // namespace

class WholesaleStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    test::FakeClock m_clock;
    // Declared after m_dir, so it is destroyed first and the database is gone before its directory
    // is removed.
    std::unique_ptr<AppDb> m_db;

    // The table name is placed in the SQL text because an identifier cannot be bound as a
    // parameter. Callers pass fixed names.
    qint64 count(const char* table)
    {
        const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table));
        return runNow(*m_db, [sql](Connection& c) { return c.scalar(sql)->toInteger(); });
    }
    // The config must exist, as it is dereferenced here. A cleared wholesale version comes back as
    // nullopt.
    std::optional<QString> storedVersion() { return (*await(m_db->getConfig())).wholesaleVersion; }
    QStringList accountIds(const QList<BusinessAccountRow>& rows)
    {
        QStringList out;
        for (const auto& r : rows) {
            out << r.id;
        }
        return out;
    }
    // Everything the refresh may change, to compare before and after.
    QString snapshot()
    {
        QStringList parts;
        for (const auto& a : await(m_db->searchAccounts({}))) {
            parts << rowText<BusinessAccounts>(a);
        }
        for (const auto& l : await(m_db->allPriceLists())) {
            parts << rowText<PriceLists>(l);
        }
        // Prices enter as a row count and not by content, so a feed meant to show up here needs a
        // different number of prices.
        parts << QString::number(count("price_list_prices")) << storedVersion().value_or(QStringLiteral("null"));
        return parts.join(QLatin1Char('\n'));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>());
        m_db = AppDb::encrypted(store, m_dir->path(), m_clock);
        TerminalInfo info;
        info.terminalId = QStringLiteral("t1");
        info.tenantId = QStringLiteral("ten");
        info.branchId = QStringLiteral("br");
        info.branchName = QStringLiteral("Main");
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1767000000);
        await(m_db->saveTerminal(info, QStringLiteral("inst"), at, at));
    }
    // Must come before the next init(), which replaces the directory the database lives in.
    void cleanup() { m_db.reset(); }

    // The first feed leaves a1, a2 and "gone" in the store; the second names a1 and a3. Both a2
    // and "gone" must disappear, so a refresh replaces the rows and does not merge them.
    void enabledFeedReplacesEverything()
    {
        auto old = feed(QStringLiteral("v6"));
        old.accounts.append(wholesaleStoreAccount("gone", "Old Account"));
        await(m_db->applyWholesale(old));

        BusinessAccount full = wholesaleStoreAccount("a3", "Chawla & Sons");
        // Fills the optional fields too, so that the row comparison below catches a column that is
        // lost or swapped on the way through the database.
        full.gstin = QStringLiteral("29ABCDE1234F1Z5");
        full.billingStateCode = QStringLiteral("29");
        full.priceListId = QStringLiteral("pl1");
        full.creditLimitMinor = 5000000;
        full.creditDays = 30;
        full.status = QStringLiteral("on_hold");
        full.holdReason = QStringLiteral("Overdue");
        full.customerName = QStringLiteral("Ravi");
        full.phone = QStringLiteral("+919876543210");
        auto next = feed();
        next.accounts = {wholesaleStoreAccount("a1", "Anand Stores"), full};
        await(m_db->applyWholesale(next));

        QCOMPARE(accountIds(await(m_db->searchAccounts({}))), (QStringList{"a1", "a3"}));
        QCOMPARE(await(m_db->accountById(QStringLiteral("a3"))),
            (BusinessAccountRow{"a3", "cust-a3", "ACC-a3", "Chawla & Sons", QStringLiteral("29ABCDE1234F1Z5"),
                QStringLiteral("29"), QStringLiteral("pl1"), qint64(5000000), 30, "on_hold", QStringLiteral("Overdue"), "Ravi",
                QStringLiteral("+919876543210")}));
        QCOMPARE(await(m_db->accountById(QStringLiteral("gone"))), std::nullopt);
        QCOMPARE(await(m_db->priceListById(QStringLiteral("pl1"))), (PriceListRow{"pl1", "Trade", true}));
        QCOMPARE(await(m_db->priceListById(QStringLiteral("nope"))), std::nullopt);
        // Both feeds carry the same three prices. Three rows, not six, show that the second apply
        // did not add to the first.
        QCOMPARE(count("price_list_prices"), qint64(3));
        QCOMPARE(storedVersion(), QStringLiteral("v7"));
    }

    void unchangedFeedChangesNothing()
    {
        await(m_db->applyWholesale(feed()));
        const QString before = snapshot();
        auto unchanged = feed(QStringLiteral("v8"));
        unchanged.unchanged = true;
        // An account that must not appear: the unchanged flag outweighs the rows and the version
        // sent with it, so the store keeps a1, a2 and v7.
        unchanged.accounts = {wholesaleStoreAccount("x", "Other")};
        await(m_db->applyWholesale(unchanged));
        QCOMPARE(snapshot(), before);
    }

    void disabledOrVersionlessFeeds_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("withLists");
        QTest::addColumn<qint64>("accounts");
        QTest::newRow("not enabled empties all") << false << false << qint64(0);
        QTest::newRow("not enabled ignores its lists") << false << true << qint64(0);
        // A missing version does not stop the rows from being stored. It does clear the old
        // version, as the last check of the test shows.
        QTest::newRow("enabled without version stores rows") << true << true << qint64(2);
    }
    void disabledOrVersionlessFeeds()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, withLists);
        QFETCH(qint64, accounts);
        // Fills the store first, so that there are rows to empty and a v7 to clear.
        await(m_db->applyWholesale(feed()));
        WholesaleFeed f = withLists ? feed(std::nullopt) : WholesaleFeed{};
        f.enabled = enabled;
        // The disabled feed does carry a version, to show that v9 is not stored when wholesale is
        // off.
        f.version = enabled ? std::nullopt : std::optional<QString>(QStringLiteral("v9"));
        await(m_db->applyWholesale(f));
        QCOMPARE(count("business_accounts"), accounts);
        // The account count doubles as a switch: 2 means the feed was stored, with its one list
        // and three prices, and 0 means that all three tables are empty.
        QCOMPARE(count("price_lists"), accounts ? qint64(1) : qint64(0));
        QCOMPARE(count("price_list_prices"), accounts ? qint64(3) : qint64(0));
        QCOMPARE(storedVersion(), std::nullopt);
    }

    void duplicateIdsFailTheWholeRefresh_data()
    {
        QTest::addColumn<bool>("duplicateAccount");
        QTest::newRow("two accounts with one id") << true;
        QTest::newRow("two price lists with one id") << false;
    }
    void duplicateIdsFailTheWholeRefresh()
    {
        QFETCH(bool, duplicateAccount);
        await(m_db->applyWholesale(feed()));
        const QString before = snapshot();
        auto bad = feed(QStringLiteral("v8"));
        // One price in place of three, along with the new version v8, makes a half-applied refresh
        // visible in the snapshot.
        bad.prices = {price("pl2", "v9", 1, 100)};
        if (duplicateAccount) {
            bad.accounts = {wholesaleStoreAccount("b1", "One"), wholesaleStoreAccount("b1", "Two")};
        } else {
            bad.priceLists.append(PriceListInfo{QStringLiteral("pl1"), QStringLiteral("Again"), false});
        }
        // The throw alone is not enough. The snapshot after it must match, which holds only if the
        // rows, the price count and the version were all left or put back as they were.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, await(m_db->applyWholesale(bad)));
        QCOMPARE(snapshot(), before);
    }

    void listPricesByVariantInBreakOrder()
    {
        auto f = feed();
        // The breaks of A arrive as 10 then 1 to test the sorting, and B has two prices for
        // quantity 5. The pl2 price belongs to a list the feed does not name; it is accepted, but
        // must stay out of the prices of pl1.
        f.prices = {price("pl1", "A", 10, 850), price("pl1", "B", 5, 400), price("pl1", "A", 1, 900), price("pl2", "A", 1, 1),
            price("pl1", "B", 5, 390)};
        await(m_db->applyWholesale(f));
        const ListPrices prices = await(m_db->listPrices(QStringLiteral("pl1")));
        // Each variant is listed once, though A and B both have two entries in the feed for this
        // list.
        QCOMPARE(prices.variantIds, (QStringList{"A", "B"}));
        QCOMPARE(prices.breaksOf(QStringLiteral("A")), (QList<ListPriceRow>{{"pl1", "A", 1, 900}, {"pl1", "A", 10, 850}}));
        // The later of two equal breaks was kept.
        QCOMPARE(prices.breaksOf(QStringLiteral("B")), (QList<ListPriceRow>{{"pl1", "B", 5, 390}}));
        QVERIFY(await(m_db->listPrices(QStringLiteral("none"))).isEmpty());
    }

    void allPriceListsByName()
    {
        auto f = feed();
        f.priceLists
            = {PriceListInfo{"p1", "retail", false}, PriceListInfo{"p2", "Trade", true}, PriceListInfo{"p3", "Bulk", false}};
        await(m_db->applyWholesale(f));
        QStringList names;
        for (const auto& l : await(m_db->allPriceLists())) {
            names << l.name;
        }
        // Names sort by character code, with capitals ahead of small letters, so "retail" comes
        // last. The flag set on Trade does not move it to the front.
        QCOMPARE(names, (QStringList{"Bulk", "Trade", "retail"}));
    }

    void searchAccounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("legal name, any ASCII case") << "acme" << QStringList{"k1"};
        QTest::newRow("GSTIN in lower case") << "gst" << QStringList{"k2"};
        QTest::newRow("middle of the phone") << "98765" << QStringList{"k3"};
        QTest::newRow("contact name") << "meera" << QStringList{"k4"};
        QTest::newRow("account code") << "acc-k2" << QStringList{"k2"};
        QTest::newRow("trimmed") << "  acme  " << QStringList{"k1"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        // Typed as text, never as a wildcard.
        QTest::newRow("percent sign") << "%" << QStringList{"k5"};
        QTest::newRow("percent in a name") << "100% f" << QStringList{"k5"};
        QTest::newRow("underscore") << "_" << QStringList{"k6"};
        // The backslash is found in the contact name of k6, "R\K".
        QTest::newRow("backslash") << "\\" << QStringList{"k6"};
        // If the backslash worked as an escape, this would search for a plain percent sign and
        // find k5. Taken as two typed characters, it matches no account.
        QTest::newRow("escaped percent") << "\\%" << QStringList{};
    }
    void searchAccounts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // Each account holds the text of its own rows in the table above and of no other
        // account's, so a wrong match shows up as an extra id.
        WholesaleFeed f = feed();
        BusinessAccount k1 = wholesaleStoreAccount("k1", "ACME Retail");
        BusinessAccount k2 = wholesaleStoreAccount("k2", "Kiran Mart");
        k2.gstin = QStringLiteral("29GSTXX1234F1Z5");
        BusinessAccount k3 = wholesaleStoreAccount("k3", "Lakshmi Store");
        k3.phone = QStringLiteral("+919876543210");
        BusinessAccount k4 = wholesaleStoreAccount("k4", "Noor Foods");
        k4.customerName = QStringLiteral("Meera Iyer");
        BusinessAccount k5 = wholesaleStoreAccount("k5", "100% Fresh");
        BusinessAccount k6 = wholesaleStoreAccount("k6", "Ram_Kumar Agencies");
        k6.customerName = QStringLiteral("R\\K");
        f.accounts = {k1, k2, k3, k4, k5, k6};
        await(m_db->applyWholesale(f));
        QCOMPARE(accountIds(await(m_db->searchAccounts(text))), found);
    }

    void blankSearchGivesFirstThirtyByLegalName()
    {
        auto f = feed();
        // The default accounts would sort ahead of "Zed Traders" and shift the positions checked
        // below.
        f.accounts.clear();
        for (int i = 0; i < 35; ++i) {
            // Padding to two digits makes text order equal number order: "shop 09" comes before
            // "shop 10".
            f.accounts.append(wholesaleStoreAccount(QStringLiteral("id%1").arg(i), QStringLiteral("shop %1").arg(i, 2, 10, QLatin1Char('0'))));
        }
        f.accounts.append(wholesaleStoreAccount("upper", "Zed Traders"));
        await(m_db->applyWholesale(f));
        const auto rows = await(m_db->searchAccounts(QStringLiteral("  ")));
        QCOMPARE(rows.size(), 30);
        QCOMPARE(rows.first().id, QStringLiteral("upper"));
        QCOMPARE(rows.at(1).legalName, QStringLiteral("shop 00"));
        // The capital Z takes the first of the thirty places, which leaves twenty-nine for "shop
        // 00" to "shop 28".
        QCOMPARE(rows.last().legalName, QStringLiteral("shop 28"));
        // The limit holds for a search with text as well: 35 accounts match and 30 come back.
        QCOMPARE(await(m_db->searchAccounts(QStringLiteral("shop"))).size(), 30);
    }
};

POS_TEST_GUILESS_MAIN(WholesaleStoreTest)
#include "wholesale_store_test.moc"
