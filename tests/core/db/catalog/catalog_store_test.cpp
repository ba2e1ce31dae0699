/*
 * Runs the catalog, stock and unsent-sale queries against an encrypted database in a temporary
 * directory. A test fills it through the application's own calls, or with rows inserted directly
 * where an upload state or an odd row is needed, and then reads it back in up to three ways:
 * single lookups, the whole sorted list, and a watch that follows later writes. The three must
 * agree, so many tests compare one with another as well as with fixed numbers. Each test gets a
 * new database; writes finish before the helper returns, but a watch catches up later and has to
 * be waited for.
 */
#include "core/db/app_db.h"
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
using pos::test::transactNow;

namespace {

// A whole second, so it compares equal after being stored; the stock pull test shows that a
// fraction of a second is dropped on the way in.
const QDateTime kAt = QDateTime::fromSecsSinceEpoch(1767000000);

// Gives an item that tracks stock, so it sells 0 until a test adds a stock row. The main barcode
// stays unset even when a list of codes is passed; a test that needs a primary code sets it on the
// result. An empty SKU argument means one derived from the id, such as "SKU-a".
CatalogItem item(const QString& id, const QString& name, QStringList barcodes = {}, const QString& sku = {})
{
    CatalogItem i;
    i.id = id;
    i.productId = QStringLiteral("p-") + id;
    i.sku = sku.isEmpty() ? QStringLiteral("SKU-") + id : sku;
    i.name = name;
    i.productName = name;
    i.variantName = QStringLiteral("Default");
    i.barcodes = std::move(barcodes);
    i.priceMinor = 5000;
    i.taxRateBps = 1800;
    i.trackStock = true;
    return i;
}

// Sets the available figure only. Tests that compare the whole stored row expect 0 reserved, 0 in
// transit and no reorder level from it.
StockLevel level(const QString& variantId, qint64 available)
{
    StockLevel s;
    s.variantId = variantId;
    s.available = available;
    s.updatedAt = kAt;
    return s;
}

// How a test sale stands towards upload. NoEntry has neither an outbox row nor an upload time,
// Pending and Rejected have an outbox row with that status, and Sent has an upload time but no
// outbox row. Only NoEntry and Pending count as unsent.
enum class Upload { NoEntry, Pending, Rejected, Sent };

// Turns a lookup result into text, so that a miss can stand in a data table as "none" and a failed
// comparison prints the id it found.
QString ids(const std::optional<CatalogEntry>& e) { return e ? e->id() : QStringLiteral("none"); }

} // namespace

class CatalogStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before the database so that it outlives it. It is not set back between tests, so a
    // test compares with its current time and does not assume a start value.
    test::FakeClock m_clock;
    std::unique_ptr<AppDb> m_db;
    // Numbers the sales of one test from 1. Some tests name "sale-1" or "sale-4" in their SQL, so
    // adding a sale in the middle of such a test shifts the ids after it.
    int m_sales = 0;

    // Stores the terminal's identity. Tests that read the configuration need this first, as do
    // their other writes by custom here; the blank input test leaves it out on purpose, since it
    // would open the database.
    void pair()
    {
        TerminalInfo info;
        info.terminalId = QStringLiteral("t1");
        info.tenantId = QStringLiteral("ten");
        info.branchId = QStringLiteral("br");
        info.branchName = QStringLiteral("Main");
        await(m_db->saveTerminal(info, QStringLiteral("inst"), kAt, kAt));
    }
    // Replaces the whole catalog, not just the items passed. The version matters only to tests
    // that read it back from the configuration.
    void replace(const QList<CatalogItem>& items, qint64 version = 1) { await(m_db->replaceCatalog(items, version)); }
    std::optional<CatalogEntry> byId(const QString& id) { return await(m_db->entryById(id)); }
    // Dereferences the result without a check, so a configuration must exist by then: call it
    // after pair().
    TerminalConfig config() { return *await(m_db->getConfig()); }

    // A stored sale of one line, in the given upload state.
    void sell(const QString& variantId, qint64 quantity, Upload upload) { sellLines({{variantId, quantity}}, upload); }

    // A stored sale of the given (variant, quantity) lines.
    void sellLines(const QList<QPair<QString, qint64>>& lines, Upload upload)
    {
        // The counter is raised first, so the first sale is "sale-1".
        const QString saleId = QStringLiteral("sale-%1").arg(++m_sales);
        // A local copy, so that the lambda captures the number by value and does not need the test
        // object.
        const int n = m_sales;
        // One transaction, as the till stores a sale.
        transactNow(*m_db, [=](Connection& c) {
            // Stays empty for NoEntry and Sent, which leaves the sale without a link to the upload
            // queue. Otherwise it takes the id of the row just inserted, so the outbox row has to
            // go in before the sale that refers to it.
            std::optional<qint64> outbox;
            if (upload == Upload::Pending || upload == Upload::Rejected) {
                outbox = c.insert(SyncOutboxCompanion()
                                      .set(&OutboxEntry::type, QStringLiteral("sale"))
                                      .set(&OutboxEntry::payloadJson, QStringLiteral("{}"))
                                      .set(&OutboxEntry::createdAt, kAt)
                                      .set(&OutboxEntry::status,
                                          upload == Upload::Rejected ? QStringLiteral("rejected") : QStringLiteral("pending")));
            }
            SaleRow sale;
            sale.id = saleId;
            sale.invoiceNumber = QStringLiteral("T1/%1").arg(n);
            sale.createdAt = kAt;
            sale.cashierId = QStringLiteral("u1");
            sale.cashierName = QStringLiteral("Asha");
            sale.outboxId = outbox;
            if (upload == Upload::Sent) {
                sale.uploadedAt = kAt;
            }
            c.insert(SalesCompanion::fromRow(sale));
            // Each pair becomes a row of its own, even when a variant repeats, because the unsent
            // sum has to add such rows up. The prices are fillers: the line total stays 100
            // whatever the quantity, and no test here reads it.
            for (const auto& [variantId, quantity] : lines) {
                c.insert(SaleItemsCompanion()
                             .set(&SaleItemRow::saleId, saleId)
                             .set(&SaleItemRow::variantId, variantId)
                             .set(&SaleItemRow::sku, QStringLiteral("sku"))
                             .set(&SaleItemRow::name, QStringLiteral("name"))
                             .set(&SaleItemRow::quantity, quantity)
                             .set(&SaleItemRow::unitPriceMinor, qint64(100))
                             .set(&SaleItemRow::discountMinor, qint64(0))
                             .set(&SaleItemRow::taxRateBps, qint64(0))
                             .set(&SaleItemRow::taxMinor, qint64(0))
                             .set(&SaleItemRow::lineTotalMinor, qint64(100)));
            }
        });
    }

    // Reads the whole catalog afresh, apart from any watch, which makes it the yardstick for the
    // watch tests.
    CatalogList listed()
    {
        return runNow(*m_db, [](Connection& c) { return CatalogStore::allEntriesIn(c); });
    }

private slots:
    // The old database was already closed by cleanup(), so replacing the directory object here
    // deletes files that are no longer in use. The secret store is new as well, so no key carries
    // over from one test to the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>());
        m_db = AppDb::encrypted(store, m_dir->path(), m_clock);
        m_sales = 0;
    }
    // Closes the database while its directory still exists; the directory itself goes when the
    // next init() replaces it or the test object is destroyed.
    void cleanup() { m_db.reset(); }

    void sellableRule_data()
    {
        QTest::addColumn<bool>("tracks");
        QTest::addColumn<std::optional<qint64>>("available");
        QTest::addColumn<qint64>("unsent");
        QTest::addColumn<qint64>("sellable");
        // An item that does not track stock ignores both figures: 3 available and 9 unsent would
        // otherwise come out as 0.
        QTest::newRow("untracked with stock row")
            << false << std::optional<qint64>(3) << qint64(9) << CatalogEntry::unlimitedStock;
        QTest::newRow("untracked without stock row")
            << false << std::optional<qint64>() << qint64(0) << CatalogEntry::unlimitedStock;
        QTest::newRow("tracked without stock row") << true << std::optional<qint64>() << qint64(0) << qint64(0);
        // The plain case is 5 - 2 = 3. In the next row 5 - 6 would be -1, and the result stops at
        // 0.
        QTest::newRow("some sold unsent") << true << std::optional<qint64>(5) << qint64(2) << qint64(3);
        QTest::newRow("oversold stays at 0") << true << std::optional<qint64>(5) << qint64(6) << qint64(0);
    }
    void sellableRule()
    {
        QFETCH(bool, tracks);
        QFETCH(std::optional<qint64>, available);
        QFETCH(qint64, unsent);
        QFETCH(qint64, sellable);
        CatalogRow row;
        row.id = QStringLiteral("v");
        row.trackStock = tracks;
        std::optional<StockRow> stock;
        // Without a figure no row is built at all, which is not the same input as a row with 0
        // available, though a tracked item sells 0 in both cases.
        if (available) {
            stock = StockRow{QStringLiteral("v"), *available, 0, 0, std::nullopt, kAt};
        }
        const CatalogEntry e(row, stock, {}, unsent);
        QCOMPARE(e.sellable(), sellable);
    }

    // Unsent counts sales not uploaded whose entry was not refused; the list
    // and the single lookups must agree on it.
    void unsentCountsOnlySalesStillOnTheirWay()
    {
        // For "a" the pending 2 and the entryless 4 make 6, while the sent 3 and the refused 7 are
        // left out. With 5 available that leaves -1, shown as 0. The only sale of "b" was refused,
        // so all 10 stay sellable.
        pair();
        replace({item("a", "Atta"), item("b", "Bread")});
        await(m_db->applyStock({level("a", 5), level("b", 10)}, true, kAt));
        sell("a", 2, Upload::Pending);
        sell("a", 4, Upload::NoEntry);
        sell("a", 3, Upload::Sent);
        sell("a", 7, Upload::Rejected);
        sell("b", 1, Upload::Rejected);

        const auto a = byId("a");
        QCOMPARE(a->unsent(), qint64(6));
        QCOMPARE(a->sellable(), qint64(0));
        QCOMPARE(byId("b")->unsent(), qint64(0));
        QCOMPARE(byId("b")->sellable(), qint64(10));
        const auto list = listed();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].unsent(), qint64(6));
        QCOMPARE(list[1].unsent(), qint64(0));
        QCOMPARE(await(m_db->findByBarcode(QStringLiteral("nothing"))), std::nullopt);

        // The upload queue marks the pending one sent: it stops counting.
        runNow(*m_db, [](Connection& c) {
            // Only the pending and refused sales have an outbox id, so the entryless sale of 4
            // keeps its empty upload time. That is why "a" drops from 6 to 4 and not to 0.
            c.execute(QStringLiteral("UPDATE sales SET uploaded_at = ? WHERE outbox_id IS NOT NULL"), {kAt});
        });
        QCOMPARE(byId("a")->unsent(), qint64(4));
        QCOMPARE(listed()[0].unsent(), qint64(4));
    }

    // Unsent sales of several lines: each lookup takes only its own
    // variant's lines out of them, a variant listed twice in a bill counts
    // twice, and a long sent history adds nothing.
    void unsentPicksTheVariantsLinesOutOfMixedBills()
    {
        pair();
        replace({item("a", "Atta", {QStringLiteral("111")}), item("b", "Bread", {QStringLiteral("222")}),
            item("c", "Curd", {QStringLiteral("333")})});
        // The history holds 200 units each of "a" and "b". If sent sales leaked into the sum, the
        // small expected figures below would be far off.
        for (int i = 0; i < 20; ++i) {
            sellLines({{"a", 10}, {"b", 10}}, Upload::Sent);
        }
        // Worked out per variant: "a" gets 2 + 1 = 3 from this bill, "b" gets 5 here and 1 from
        // the last bill, and "c" gets 3 from the last bill only, since the refused one in between
        // adds neither its 7 of "a" nor its 7 of "c".
        sellLines({{"a", 2}, {"b", 5}, {"a", 1}}, Upload::Pending);
        sellLines({{"a", 7}, {"c", 7}}, Upload::Rejected);
        sellLines({{"b", 1}, {"c", 3}}, Upload::NoEntry);

        // Listed in catalog order, Atta, Bread, Curd, because the loop compares by position.
        const QList<QPair<QString, qint64>> expected{{"a", 3}, {"b", 6}, {"c", 3}};
        const CatalogList list = listed();
        QCOMPARE(list.size(), 3);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const auto& [id, unsent] = expected[i];
            QCOMPARE(list[i].id(), id);
            QCOMPARE(list[i].unsent(), unsent);
            QCOMPARE(byId(id)->unsent(), unsent);
            // The barcode path reads the entry by another route than the id path, so it has to
            // leave out other variants' lines on its own.
            QCOMPARE(await(m_db->findByBarcode(list[i].barcodes().value(0)))->unsent(), unsent);
        }
    }

    void entryCarriesRowStockAndBarcodes()
    {
        pair();
        // The second code holds letters, and its place after the numeric one must be kept when the
        // codes are read back. The main barcode is set separately below; the list alone would not
        // fill it.
        auto a = item("a", "Atta", {QStringLiteral("890123"), QStringLiteral("ATTA-5KG")});
        a.barcode = QStringLiteral("890123");
        a.hsnCode = QStringLiteral("1101");
        a.mrpMinor = 5500;
        replace({a, item("b", "Bread")});
        // Every figure is different, so a mix-up of two columns would show in the comparison of
        // the whole row.
        StockLevel s = level("a", 12);
        s.reserved = 2;
        s.inTransit = 4;
        s.reorderLevel = 3;
        await(m_db->applyStock({s}, true, kAt));

        const auto e = byId("a");
        QCOMPARE(e->barcode(), QStringLiteral("890123"));
        QCOMPARE(e->hsnCode(), QStringLiteral("1101"));
        QCOMPARE(e->mrpMinor(), qint64(5500));
        QCOMPARE(e->stock(), (StockRow{QStringLiteral("a"), 12, 2, 4, qint64(3), kAt}));
        QCOMPARE(e->barcodes(), (QStringList{QStringLiteral("890123"), QStringLiteral("ATTA-5KG")}));
        const auto b = byId("b");
        // An item without stock or codes gives an entry with no stock row and an empty list, while
        // an unknown id gives no entry at all.
        QCOMPARE(b->stock(), std::nullopt);
        QCOMPARE(b->barcodes(), QStringList());
        QCOMPARE(byId("zz"), std::nullopt);
    }

    // The whole list joins stock rows, barcodes and unsent sales to the items
    // itself; each entry must be what a single lookup reads for its id.
    void wholeListJoinsStockBarcodesAndSales_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QStringList>("barcodes");
        QTest::addColumn<qint64>("stock"); // -1: no stock row
        QTest::addColumn<qint64>("unsent");

        QTest::newRow("no barcodes, no stock") << "plain" << true << QStringList() << qint64(-1) << qint64(0);
        QTest::newRow("stock, no barcodes") << "stocked" << true << QStringList() << qint64(7) << qint64(0);
        // The codes are in neither alphabetical nor reverse order, so sorting them in either
        // direction would fail. The unsent 2 leaves out the 10 that were sent.
        QTest::newRow("several barcodes in stored order")
            << "many" << true << QStringList{"Z9", "A1", "M5"} << qint64(3) << qint64(2);
        QTest::newRow("barcodes stored apart keep their order")
            << "late" << true << QStringList{"L1", "L2"} << qint64(-1) << qint64(1);
        // The rows stored for "A" are a stock of 9, the code "A2" and 6 unsent. None of them may
        // reach "a", which a comparison that ignores case would allow.
        QTest::newRow("ids match byte for byte") << "a" << true << QStringList{"a1"} << qint64(-1) << qint64(0);
        QTest::newRow("rows of a variant the catalog does not list")
            << "ghost" << false << QStringList() << qint64(-1) << qint64(0);
    }

    void wholeListJoinsStockBarcodesAndSales()
    {
        QFETCH(QString, id);
        QFETCH(bool, inList);
        QFETCH(QStringList, barcodes);
        QFETCH(qint64, stock);
        QFETCH(qint64, unsent);

        pair();
        replace({item("plain", "Plain"), item("stocked", "Stocked"), item("many", "Many", {"Z9", "A1", "M5"}),
            item("late", "Late", {"L1"}), item("a", "Lower", {"a1"})});
        // Two of these levels belong to ids the catalog does not hold. They are stored without an
        // error, and the list must pass over them without losing its place among the rows it does
        // join.
        await(m_db->applyStock({level("stocked", 7), level("many", 3), level("ghost", 5), level("A", 9)}, true, kAt));
        // Rows no listing makes: codes of a variant not listed, of one whose
        // id differs only in case, and a code stored after other variants'.
        runNow(*m_db, [](Connection& c) {
            const QString insert
                = QStringLiteral("INSERT INTO catalog_barcodes (barcode, variant_id, is_primary) VALUES (?, ?, 0)");
            c.execute(insert, {QStringLiteral("G1"), QStringLiteral("ghost")});
            c.execute(insert, {QStringLiteral("A2"), QStringLiteral("A")});
            // "L1" came in with the catalog and "a1" after it, so the two codes of "late" are not
            // neighbours in storage. A join that only gathers neighbouring rows would lose one of
            // them.
            c.execute(insert, {QStringLiteral("L2"), QStringLiteral("late")});
        });
        sellLines({{"many", 2}, {"ghost", 4}, {"A", 6}, {"late", 1}}, Upload::Pending);
        sell("many", 10, Upload::Sent);

        const CatalogList list = listed();
        // Five items and no more: neither "ghost" nor "A" becomes an entry through its stock, code
        // or sale rows.
        QCOMPARE(list.size(), 5);
        std::optional<CatalogEntry> found;
        for (const CatalogEntry& e : list) {
            // Each data row checks the whole list against single lookups and not just its own id,
            // so a slip in any entry fails every row.
            QCOMPARE(std::optional<CatalogEntry>(e), byId(e.id()));
            if (e.id() == id) {
                found = e;
            }
        }
        QCOMPARE(found.has_value(), inList);
        // For the row whose id is not listed, its absence was the whole test; there is no entry to
        // look into.
        if (!found) {
            return;
        }
        QCOMPARE(found->barcodes(), barcodes);
        QCOMPARE(found->hasStockRow(), stock >= 0);
        // The table's -1 means no stock row, and such an entry reports 0 available.
        QCOMPARE(found->stockAvailable(), std::max<qint64>(stock, 0));
        if (stock >= 0) {
            QCOMPARE(found->stock(), (StockRow{id, stock, 0, 0, std::nullopt, kAt}));
        }
        QCOMPARE(found->unsent(), unsent);
    }

    void barcodeLookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");
        // Stored: a "8901234567890" and "abc-1", b "036000291452" (12 digits),
        // c "0036000291459" (13 digits with a leading 0), d "ABC-1".
        QTest::newRow("exact") << "8901234567890"
                               << "a";
        QTest::newRow("exact with spaces around") << "  8901234567890 \t"
                                                  << "a";
        // Both "abc-1" and "ABC-1" are stored, for different items. An exact match has to win
        // before case is ignored, or this row and the next would both find the same item.
        QTest::newRow("exact is case-sensitive") << "abc-1"
                                                 << "a";
        QTest::newRow("same code in upper case") << "ABC-1"
                                                 << "d";
        QTest::newRow("case differs from both") << "Abc-1"
                                                << "a";
        // The three characters "]E0" in front are taken off, which leaves the stored 13 digits.
        QTest::newRow("symbology prefix") << "]E08901234567890"
                                          << "a";
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // as one string, the digits of the code would become part of the escape.
        QTest::newRow("control characters") << "\x02"
                                               "8901234567890\r"
                                            << "a";
        // No stored code equals these 12 digits. With a 0 put in front they become
        // "0036000291459", the code of c. The code of b differs in its last digit, so it cannot be
        // found by mistake.
        QTest::newRow("12 digits finds leading-0 form") << "036000291459"
                                                        << "c";
        // The other way round: dropping the leading 0 gives "036000291452", the code of b.
        QTest::newRow("13 digits with 0 finds 12") << "0036000291452"
                                                   << "b";
        QTest::newRow("miss") << "7777777777777"
                              << "none";
        // Nothing is left after trimming, and this must be a miss, not a match with some item that
        // has no code.
        QTest::newRow("white space only") << "  \t "
                                          << "none";
    }
    void barcodeLookup()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        pair();
        // "abc-1" is stored before "ABC-1", so the case-blind step picks a.
        replace({item("a", "Atta", {QStringLiteral("8901234567890"), QStringLiteral("abc-1")}),
            item("b", "Bread", {QStringLiteral("036000291452")}), item("c", "Chana", {QStringLiteral("0036000291459")}),
            item("d", "Dal", {QStringLiteral("ABC-1")})});
        QCOMPARE(ids(await(m_db->findByBarcode(code))), found);
    }

    void caseBlindTieGoesToTheFirstStoredCode()
    {
        pair();
        // The item with the later name is stored first. By catalog order Atta would win, so
        // finding "d" shows that storage order decides the tie.
        replace({item("d", "Dal", {QStringLiteral("ABC-1")}), item("a", "Atta", {QStringLiteral("abc-1")})});
        QCOMPARE(ids(await(m_db->findByBarcode(QStringLiteral("Abc-1")))), QStringLiteral("d"));
    }

    void blankInputsNeverTouchTheDatabase()
    {
        // There is no pair() here, because any earlier write would open the database and spoil the
        // count checked at the end. Each call has to give its empty answer before it asks for a
        // connection.
        QCOMPARE(await(m_db->findByBarcode(QStringLiteral(" \t "))), std::nullopt);
        QCOMPARE(await(m_db->findBySku(QStringLiteral("   "))), std::nullopt);
        QVERIFY(await(m_db->hsnCodes({})).isEmpty());
        QCOMPARE(m_db->openingRuns(), 0);
    }

    void skuLookupIgnoresCaseAndPrefersCatalogOrder()
    {
        pair();
        // All three SKUs match "aB-1" when case is ignored. Moong comes before Zeera, which leaves
        // y and z, and "AB-1" sorts before "Ab-1" because capital letters have the lower byte
        // values. So y wins, although x was stored first.
        replace({item("x", "Zeera", {}, QStringLiteral("ab-1")), item("y", "Moong", {}, QStringLiteral("AB-1")),
            item("z", "Moong", {}, QStringLiteral("Ab-1")), item("w", "Rice", {}, QStringLiteral("RICE-5"))});
        QCOMPARE(ids(await(m_db->findBySku(QStringLiteral(" rice-5 ")))), QStringLiteral("w"));
        // Three SKUs equal but for case: the first by name, then SKU.
        QCOMPARE(ids(await(m_db->findBySku(QStringLiteral("aB-1")))), QStringLiteral("y"));
        QCOMPARE(ids(await(m_db->findBySku(QStringLiteral("nope")))), QStringLiteral("none"));
    }

    void hsnCodesOfKnownIdsOnce()
    {
        pair();
        auto a = item("a", "Atta");
        a.hsnCode = QStringLiteral("1101");
        replace({a, item("b", "Bread")});
        const auto codes
            = await(m_db->hsnCodes({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("zz")}));
        // Four ids go in and two entries come out: the repeated "a" counts once and the unknown
        // "zz" is left out.
        QCOMPARE(codes.size(), 2);
        QCOMPARE(codes.value(QStringLiteral("a")), QStringLiteral("1101"));
        // Looking up a missing key also gives an empty value, so the key itself must be checked to
        // tell a known item without a code from an unknown one.
        QVERIFY(codes.contains(QStringLiteral("b")));
        QCOMPARE(codes.value(QStringLiteral("b")), std::nullopt);
    }

    void catalogOrderIsByteWiseNameThenSku()
    {
        pair();
        replace({item("1", "apple"), item("2", "Banana"), item("3", "Cumin", {}, QStringLiteral("B")),
            item("4", "Cumin", {}, QStringLiteral("A"))});
        // Capital letters sort before small ones by byte, so "apple" comes last. The two Cumin
        // items are ordered by SKU, A before B, which puts 4 ahead of 3.
        QStringList order;
        for (const CatalogEntry& e : listed()) {
            order << e.id();
        }
        QCOMPARE(order, (QStringList{"2", "4", "3", "1"}));

        // The list is sorted after the read; its order is the engine's for
        // any texts: non-ASCII, empty, one a prefix of another, ties.
        replace({item("h1", "चावल"), item("h2", "आटा"), item("e", ""), item("p1", "Dal", {}, QStringLiteral("S1")),
            item("p2", "Dal 1kg"), item("p3", "Dal", {}, QStringLiteral("S")), item("z", "Ünsal"), item("n", "Zeera"),
            item("t1", "Tie", {}, QStringLiteral("T")), item("t2", "Tie", {}, QStringLiteral("T"))});
        // Asks the database for the same order. The rowid settles full ties, such as t1 and t2
        // with equal name and SKU, in the order they were stored.
        const auto engine = runNow(*m_db, [](Connection& c) {
            QStringList ids;
            c.query(QStringLiteral("SELECT id FROM catalog_items ORDER BY name, sku, rowid"), {},
                [&](const ResultRow& r) { ids << r.text(0); });
            return ids;
        });
        order.clear();
        for (const CatalogEntry& e : listed()) {
            order << e.id();
        }
        QCOMPARE(order, engine);
        // The empty name sorts first. Of the two Hindi names, h1 starts with the higher code
        // point, and both lie above the "Ü", which itself lies above plain ASCII.
        QCOMPARE(order.first(), QStringLiteral("e"));
        QCOMPARE(order.last(), QStringLiteral("h1"));
    }

    void replaceCatalogBarcodeOwnershipAndPrimary()
    {
        pair();
        // Code B is listed by two items and the later one gets it, which leaves "a" with A alone.
        // In the same way A2 passes from c to d, and Z and Y close up around the gap.
        auto first = item("a", "Atta", {QStringLiteral("A"), QStringLiteral("B")});
        first.barcode = QStringLiteral("A");
        auto second = item("b", "Bread", {QStringLiteral("B"), QStringLiteral("C")});
        // The main barcode X is not among the listed codes. It is not added to them, and no code
        // of "b" is marked as primary.
        second.barcode = QStringLiteral("X");
        auto third = item("c", "Chana", {QStringLiteral("Z"), QStringLiteral("A2"), QStringLiteral("Y")});
        auto fourth = item("d", "Dal", {QStringLiteral("A2")});
        replace({first, second, third, fourth}, 7);

        QCOMPARE(byId("a")->barcodes(), QStringList{QStringLiteral("A")});
        QCOMPARE(byId("b")->barcodes(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
        QCOMPARE(byId("c")->barcodes(), (QStringList{QStringLiteral("Z"), QStringLiteral("Y")}));
        QCOMPARE(byId("d")->barcodes(), QStringList{QStringLiteral("A2")});
        const auto rows = runNow(*m_db, [](Connection& c) {
            return c.select<CatalogBarcodes>(QStringLiteral("SELECT * FROM catalog_barcodes ORDER BY rowid"));
        });
        // Each row becomes code, owner and primary flag. Reading by rowid shows that a code taken
        // over moves to where its new owner's codes are stored: B stands after A and before C, and
        // A2 comes last.
        QStringList stored;
        for (const CatalogBarcode& r : rows) {
            stored << QStringLiteral("%1:%2:%3").arg(r.barcode, r.variantId).arg(r.isPrimary);
        }
        // Storage order as insert-or-replace in list order leaves it.
        QCOMPARE(stored, (QStringList{"A:a:1", "B:b:0", "C:b:0", "Z:c:0", "Y:c:0", "A2:d:0"}));
        QCOMPARE(config().catalogVersion, qint64(7));
    }

    // U+001F joins a variant's codes when they are read back: a code holding
    // it must not come back as two.
    void controlCharactersAreStrippedFromStoredBarcodes()
    {
        pair();
        // Once stripped, these become "890123" and "ATTA". The first is listed again by "c"
        // further down, so only "ATTA" stays with "a".
        auto a = item("a", "Atta", {QStringLiteral("890\u001F123"), QStringLiteral("ATTA\r\n")});
        a.barcode = QStringLiteral("ATTA\r\n");
        // Nothing is left of this code, so no row is stored for it. The main barcode, a single
        // tab, becomes absent and not an empty text.
        auto b = item("b", "Bread", {QStringLiteral("\u001F\u001E")});
        b.barcode = QStringLiteral("\t");
        // The same code once stripped: the last listing owns it.
        auto c = item("c", "Chana", {QStringLiteral("\u0085890123")});
        replace({a, b, c});

        QCOMPARE(byId("a")->barcodes(), QStringList{QStringLiteral("ATTA")});
        QCOMPARE(byId("a")->barcode(), QStringLiteral("ATTA"));
        QCOMPARE(byId("b")->barcodes(), QStringList());
        QCOMPARE(byId("b")->barcode(), std::nullopt);
        QCOMPARE(byId("c")->barcodes(), QStringList{QStringLiteral("890123")});
        QCOMPARE(listed().at(0).barcodes(), QStringList{QStringLiteral("ATTA")});
        QCOMPARE(ids(await(m_db->findByBarcode(QStringLiteral("890123")))), QStringLiteral("c"));
        // Reads the stored rows themselves, since the lookups above would also pass if the codes
        // were cleaned only while being read. "ATTA" keeps its primary flag because code and main
        // barcode are stripped alike.
        QCOMPARE(runNow(*m_db,
                     [](Connection& c) {
                         return c
                             .scalar(QStringLiteral("SELECT group_concat(barcode || ':' || is_primary, ',') FROM "
                                                    "(SELECT * FROM catalog_barcodes ORDER BY rowid)"))
                             ->toText();
                     }),
            QStringLiteral("ATTA:1,890123:0"));
    }

    void replaceCatalogIsAllOrNothing()
    {
        pair();
        replace({item("a", "Atta", {QStringLiteral("111")})}, 3);
        // The second item repeats the id of the first, so the write fails after it has begun. The
        // old item, its code and version 3 must all still be there.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseException, await(m_db->replaceCatalog({item("b", "Bread"), item("b", "Bun", {QStringLiteral("222")})}, 4)));
        QCOMPARE(listed().size(), 1);
        QCOMPARE(ids(await(m_db->findByBarcode(QStringLiteral("111")))), QStringLiteral("a"));
        QCOMPARE(config().catalogVersion, qint64(3));

        // An empty list is a valid catalog, not a reason to skip the write: it clears the items
        // and their codes and still moves the version on.
        replace({}, 5);
        QVERIFY(listed().isEmpty());
        QCOMPARE(
            runNow(*m_db,
                [](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM catalog_barcodes"))->toInteger(); }),
            qint64(0));
        QCOMPARE(config().catalogVersion, qint64(5));
    }

    void fullAndChangeStockPulls()
    {
        pair();
        replace({item("a", "Atta"), item("b", "Bread"), item("c", "Chana")});
        // 750 ms past the second. The stored value must equal the whole second before it, so the
        // fraction is cut off and not rounded up.
        const QDateTime since = QDateTime::fromMSecsSinceEpoch(kAt.toMSecsSinceEpoch() + 750);
        await(m_db->applyStock({level("a", 1), level("b", 2), level("gone", 9)}, true, since));
        QCOMPARE(config().stockSince, kAt);
        QCOMPARE(config().stockFullAt, m_clock.now());

        // A change pull replaces what it lists, keeps the rest, keeps stock_full_at.
        const QDateTime fullAt = m_clock.now();
        // Moves the clock so that a change pull which wrongly set the time of the last full pull
        // would show as a different value.
        m_clock.advanceSecs(600);
        // Repeats "c" within one pull: the later 30 replaces the 3. "a" is not listed and keeps
        // its 1.
        await(m_db->applyStock({level("b", 20), level("c", 3), level("c", 30)}, false, kAt.addSecs(600)));
        QCOMPARE(byId("a")->stock()->available, qint64(1));
        QCOMPARE(byId("b")->stock()->available, qint64(20));
        QCOMPARE(byId("c")->stock()->available, qint64(30));
        QCOMPARE(config().stockSince, kAt.addSecs(600));
        QCOMPARE(config().stockFullAt, fullAt);
        // The four rows are a, b, c and "gone"; a row whose variant is not in the catalog is kept
        // by a change pull like any other.
        QCOMPARE(runNow(*m_db,
                     [](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM stock_levels"))->toInteger(); }),
            qint64(4));

        // A full pull drops the rows it does not list; the later of a repeat wins.
        await(m_db->applyStock({level("a", 4), level("a", 5)}, true, kAt.addSecs(900)));
        // One row is left after the full pull, so b, c and "gone" were dropped, and the repeated
        // "a" holds 5.
        QCOMPARE(byId("a")->stock()->available, qint64(5));
        QCOMPARE(byId("b")->stock(), std::nullopt);
        QCOMPARE(config().stockFullAt, m_clock.now());
        QCOMPARE(runNow(*m_db,
                     [](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM stock_levels"))->toInteger(); }),
            qint64(1));
    }

    void watchFollowsCatalogStockAndSales()
    {
        pair();
        // Created on an empty catalog, so its first result is an empty list; that still counts as
        // a value and is announced by the signal.
        auto watch = m_db->watchCatalog();
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        QVERIFY(watch->value()->isEmpty());

        // The writes below run nested event loops, so a re-run may already
        // have arrived when they return: wait on the value, not the signal.
        replace({item("a", "Atta")});
        POS_TRY_COMPARE(watch->value()->size(), 1);

        await(m_db->applyStock({level("a", 5)}, true, kAt));
        // Waiting for the size first, as above, guarantees that there is a first entry to look at
        // here.
        POS_TRY_COMPARE(watch->value()->first().sellable(), qint64(5));

        sell("a", 2, Upload::Pending);
        // 5 available less 2 unsent gives 3, with no stock pull in between: the sale alone has to
        // make the watch update.
        POS_TRY_COMPARE(watch->value()->first().sellable(), qint64(3));
    }

    void entriesByIdReadsASetInOneGo()
    {
        pair();
        replace({item("a", "Atta"), item("b", "Besan"), item("c", "Chana")});
        await(m_db->applyStock({level("a", 9), level("b", 4)}, true, kAt));
        sellLines({{"a", 2}, {"b", 1}}, Upload::Pending);
        sell("a", 5, Upload::Sent);
        const auto found = runNow(*m_db, [](Connection& c) {
            // Asked out of order, with an unknown id and a repeat. The result is keyed by id, so
            // the order does not matter, the repeat adds nothing and "zz" has no entry.
            return CatalogStore::entriesByIdIn(c, {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("zz"), QStringLiteral("a")});
        });
        QCOMPARE(found.size(), 2);
        for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")}) {
            // The set read sums unsent sales for several variants at once, so it is held against
            // the single lookup, which does it for one.
            const std::optional<CatalogEntry> one = byId(id);
            QCOMPARE(found.value(id).unsent(), one->unsent());
            QCOMPARE(found.value(id).sellable(), one->sellable());
            QCOMPARE(found.value(id).barcodes(), one->barcodes());
        }
        // 9 available less the pending 2; the 5 that were sent no longer count.
        QCOMPARE(found.value(QStringLiteral("a")).sellable(), qint64(7));
    }

    // Sales and uploads update the unsent quantities in place; the result
    // must always equal a fresh read of the whole catalog.
    void watchPatchesUnsentAfterSalesAndUploads()
    {
        pair();
        replace({item("a", "Atta"), item("b", "Besan"), item("c", "Chana")});
        await(m_db->applyStock({level("a", 9), level("b", 9), level("c", 9)}, true, kAt));
        auto watch = m_db->watchCatalog();
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));

        // Writes each entry as id=unsent/sellable, so "a=2/7" means 2 unsent and 7 left to sell.
        // One string for the whole list lets a single comparison also catch a changed order or a
        // missing entry.
        const auto unsentOf = [](const CatalogList& list) {
            QStringList out;
            for (const CatalogEntry& e : list) {
                out << QStringLiteral("%1=%2/%3").arg(e.id()).arg(e.unsent()).arg(e.sellable());
            }
            return out.join(QLatin1Char(' '));
        };
        // The watch shows what a fresh read of the whole catalog shows.
#define FOLLOWS(expected)                                                                                                  \
    POS_TRY_COMPARE(unsentOf(*watch->value()), QStringLiteral(expected));                                                     \
    QCOMPARE(unsentOf(listed()), QStringLiteral(expected))

        // This is sale-1. The sales below follow as sale-2 to sale-8 in the order they are made,
        // and the SQL in this test relies on those numbers.
        sellLines({{"a", 2}, {"b", 1}}, Upload::Pending);
        FOLLOWS("a=2/7 b=1/8 c=0/9");
        // Neither this refused sale nor the sent one after it may show, so only the pending 3 of
        // "c" changes the figures.
        sell("a", 1, Upload::Rejected);
        sell("c", 4, Upload::Sent);
        sell("c", 3, Upload::Pending);
        FOLLOWS("a=2/7 b=1/8 c=3/6");

        // The upload of the first sale takes its lines off again.
        runNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("UPDATE sales SET uploaded_at = ? WHERE id = 'sale-1'"), {kAt});
        });
        FOLLOWS("a=0/9 b=0/9 c=3/6");
        // A refusal of the last one does too.
        runNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("UPDATE sync_outbox SET status = 'rejected' WHERE id = "
                                  "(SELECT outbox_id FROM sales WHERE id = 'sale-4')"));
        });
        FOLLOWS("a=0/9 b=0/9 c=0/9");

        // A stock change still reads the catalog whole.
        await(m_db->applyStock({level("b", 2)}, false, kAt.addSecs(60)));
        FOLLOWS("a=0/9 b=0/2 c=0/9");
        sell("b", 5, Upload::Pending);
        FOLLOWS("a=0/9 b=5/0 c=0/9");

        // A refused sale sent again counts once more.
        runNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("UPDATE sync_outbox SET status = 'pending' WHERE id = "
                                  "(SELECT outbox_id FROM sales WHERE id = 'sale-4')"));
        });
        FOLLOWS("a=0/9 b=5/0 c=3/6");
        // New bills add their own lines only: a variant twice in one bill, one
        // the catalog no longer holds, and a bill stored as already sent.
        sellLines({{"a", 1}, {"gone", 4}, {"a", 2}}, Upload::Pending);
        // Stored with its upload time already set, so it must leave "b" at 5 unsent.
        sell("b", 7, Upload::Sent);
        FOLLOWS("a=3/6 b=5/0 c=3/6");
        // A new bill and an upload folded into one change.
        runNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("UPDATE sales SET uploaded_at = ? WHERE id = 'sale-5'"), {kAt});
        });
        // Nothing waits between the update above and this sale, so the watch may see both at once:
        // "b" loses the 5 of sale-5 while "c" goes from 3 to 4.
        sell("c", 1, Upload::Pending);
        FOLLOWS("a=3/6 b=0/2 c=4/5");
#undef FOLLOWS
    }

    // What each write costs the catalog watch: a saved sale updates only
    // its lines' entries in place, with no whole read of the catalog, while
    // a sync of the catalog or of stock still reads it whole. Either way the
    // watch ends equal to a fresh read.
    void watchReadsWholeOnlyForCatalogAndStockWrites_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sale saved at the till") << "sale" << false << "a=2/7 b=1/8 c=0/9";
        // The new item has no stock row and so sells 0, while the other three keep 9: replacing
        // the catalog leaves the stock rows in place.
        QTest::newRow("catalog sync") << "catalog" << true << "a=0/9 b=0/9 c=0/9 d=0/0";
        QTest::newRow("stock pull") << "stock" << true << "a=0/9 b=0/3 c=0/9";
    }

    void watchReadsWholeOnlyForCatalogAndStockWrites()
    {
        QFETCH(QString, write);
        QFETCH(bool, whole);
        QFETCH(QString, expected);
        pair();
        const QList<CatalogItem> catalog{item("a", "Atta"), item("b", "Besan"), item("c", "Chana")};
        replace(catalog);
        await(m_db->applyStock({level("a", 9), level("b", 9), level("c", 9)}, true, kAt));
        auto watch = m_db->watchCatalog();
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        // Holding this copy keeps the old entries alive, so the pointer comparisons at the end are
        // against objects that still exist and whose addresses cannot have been used again.
        const CatalogList before = *watch->value();
        // Taken after the first result has arrived, since filling the watch is itself a whole read
        // and would otherwise be counted against the write.
        const int wholeBefore = watch->wholeRuns();
        const int runsBefore = watch->runs();

        if (write == QLatin1String("sale")) {
            // Goes through the application's own saveSale and not the insert helper, so the cost
            // measured is that of a real sale. The lines cost 2 × 5000 and 1 × 5000, which matches
            // the cash payment of 15000.
            NewSale sale;
            sale.cashierId = QStringLiteral("u1");
            sale.cashierName = QStringLiteral("Asha");
            sale.items = {NewSaleItem{QStringLiteral("a"), QStringLiteral("SKU-a"), QStringLiteral("Atta"), 2, 5000, 0, 1800, 0, 10000},
                NewSaleItem{QStringLiteral("b"), QStringLiteral("SKU-b"), QStringLiteral("Besan"), 1, 5000, 0, 1800, 0, 5000}};
            sale.payments = {NewPayment{QStringLiteral("cash"), 15000, std::nullopt}};
            sale.subtotalMinor = sale.totalMinor = 15000;
            await(m_db->saveSale(sale));
        } else if (write == QLatin1String("catalog")) {
            replace(catalog + QList<CatalogItem>{item("d", "Dal")}, 2);
        } else {
            await(m_db->applyStock({level("b", 3)}, false, kAt.addSecs(60)));
        }
        const auto figures = [](const CatalogList& list) {
            QStringList out;
            for (const CatalogEntry& e : list) {
                out << QStringLiteral("%1=%2/%3").arg(e.id()).arg(e.unsent()).arg(e.sellable());
            }
            return out.join(QLatin1Char(' '));
        };
        POS_TRY_COMPARE(figures(*watch->value()), expected);
        QCOMPARE(figures(listed()), expected);
        // Shows that the watch did run again, so the count of whole reads below is not unchanged
        // merely because nothing happened.
        QVERIFY(watch->runs() > runsBefore);
        QCOMPARE(watch->wholeRuns() > wholeBefore, whole);
        // This holds for the sale only, where "a" and "b" were sold and "c", at position 2, was
        // not.
        if (!whole) {
            // The entry the bill left alone is the very one held before.
            QVERIFY(watch->value()->shared(2) == before.shared(2));
            QVERIFY(watch->value()->shared(0) != before.shared(0));
        }
    }

    // A sale moves only unsent quantities: the entries it leaves stay the
    // very same objects, the one it moves keeps everything else it was read
    // with, and the list handed out before is not changed under its holder.
    // A whole read keeps what it finds unchanged in the same way.
    void watchPatchSharesWhatASaleLeaves()
    {
        pair();
        // The fields are given distinct values, with the second code as the main barcode and a
        // product name unlike the item name, so a patched entry that lost or mixed up a field
        // would differ from a fresh read.
        CatalogItem a = item("a", "Atta", {QStringLiteral("111"), QStringLiteral("222")});
        a.productName = QStringLiteral("Atta flour");
        a.barcode = QStringLiteral("222");
        a.hsnCode = QStringLiteral("1101");
        a.categoryName = QStringLiteral("Flour");
        a.mrpMinor = 5500;
        replace({a, item("b", "Besan", {QStringLiteral("333")}), item("c", "Chana")});
        await(m_db->applyStock({level("a", 9), level("b", 4)}, true, kAt));
        auto watch = m_db->watchCatalog();
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        // Kept across the sale for two purposes: to compare entry addresses, and to show that a
        // list already handed out still says 0 unsent.
        const CatalogList before = *watch->value();

        sell("a", 2, Upload::Pending);
        POS_TRY_COMPARE(watch->value()->first().unsent(), qint64(2));
        const CatalogList after = *watch->value();
        // A fresh read builds entries of its own, so it is compared by content; sharing can only
        // be tested between lists from the same watch.
        const CatalogList fresh = listed();
        QCOMPARE(after.size(), fresh.size());
        QVERIFY(after.shared(0) != before.shared(0));
        QVERIFY(after.shared(1) == before.shared(1));
        QVERIFY(after.shared(2) == before.shared(2));
        QCOMPARE(before.first().unsent(), qint64(0));
        // Untouched entries are compared too, since the patch works on the list as a whole.
        for (qsizetype i = 0; i < fresh.size(); ++i) {
            QVERIFY(after[i].item() == fresh[i].item());
            QVERIFY(after[i].stock() == fresh[i].stock());
            QCOMPARE(after[i].barcodes(), fresh[i].barcodes());
            QCOMPARE(after[i].unsent(), fresh[i].unsent());
        }
        QCOMPARE(after.first().productName(), QStringLiteral("Atta flour"));
        QCOMPARE(after.first().barcode(), std::optional<QString>(QStringLiteral("222")));
        QCOMPARE(after.first().sellable(), qint64(7));
        // "c" never had a stock row, and patching the list must not give it one with zeros.
        QCOMPARE(after[2].stock(), std::nullopt);

        // A stock refresh reads the list whole and still keeps the entries
        // it did not change.
        await(m_db->applyStock({level("b", 1)}, false, kAt.addSecs(60)));
        // The available figure of "b" falls from 4 to 1. Its entry must be a new object, while
        // those of "a" and "c" are carried over from the list held before.
        POS_TRY_COMPARE(watch->value()->at(1).sellable(), qint64(1));
        QVERIFY(watch->value()->shared(0) == after.shared(0));
        QVERIFY(watch->value()->shared(1) != after.shared(1));
        QVERIFY(watch->value()->shared(2) == after.shared(2));
    }

    // A full replacement that changes a few items of a large catalog: the
    // watch gives exactly what a fresh read gives, keeps every unchanged
    // entry it held, and shares the blocks of entries that stand unchanged.
    void wholeReadAfterReplaceKeepsWhatIsUnchanged()
    {
        pair();
        QList<CatalogItem> items;
        // Blocks hold 512 entries, so 1300 items fill two and part of a third: positions 0 to 511,
        // 512 to 1023 and 1024 to 1299.
        for (int i = 0; i < 1300; ++i) {
            // Padding to four digits makes the order by name the same as the order by number, so
            // position 700 in the list is item 700.
            const QString id = QStringLiteral("v%1").arg(i, 4, 10, QLatin1Char('0'));
            items.append(item(id, QStringLiteral("Item ") + id, {QStringLiteral("89%1").arg(i, 6, 10, QLatin1Char('0'))}));
        }
        replace(items);
        auto watch = m_db->watchCatalog();
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        const CatalogList before = *watch->value();
        QCOMPARE(before.size(), 1300);

        // One price in the second block, one name in the first, the order kept.
        items[700].priceMinor = 6100;
        // The old name is a prefix of the new one, and "Item v0006" still sorts after it, so the
        // entry stays at position 5. A move would shift the others and spoil the comparison by
        // position.
        items[5].name = QStringLiteral("Item v0005 renamed");
        replace(items, 2);
        // The second replacement is one write, so once the new price shows, the new name is there
        // as well.
        POS_TRY_COMPARE(watch->value()->at(700).priceMinor(), qint64(6100));
        const CatalogList after = *watch->value();
        const CatalogList fresh = listed();
        QCOMPARE(after.size(), fresh.size());
        for (qsizetype i = 0; i < fresh.size(); ++i) {
            // Equal content is required everywhere, but the same object only where nothing
            // changed: all positions except 5 and 700.
            QVERIFY(after[i] == fresh[i]);
            QCOMPARE(after.shared(i) == before.shared(i), i != 5 && i != 700);
        }
        QCOMPARE(after[5].name(), QStringLiteral("Item v0005 renamed"));
        // The third block holds the same entries in the same places and is
        // the one block both lists hold; the second, with a changed entry,
        // is a block of the new list's own.
        QCOMPARE(before.shared(1200).use_count(), long(1));
        // Position 1200 lies in the shared third block, which holds its entry once for both lists.
        // Position 698 lies in the same block as the changed 700, so the old block and the new one
        // each hold a pointer to its entry, which makes 2.
        QCOMPARE(before.shared(698).use_count(), long(2));
    }
};

POS_TEST_GUILESS_MAIN(CatalogStoreTest)
#include "catalog_store_test.moc"
