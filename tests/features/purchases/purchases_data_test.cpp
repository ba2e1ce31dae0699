/*
 * Checks how purchase JSON is read into orders and stats, how the purchase filter changes, and how
 * the list and detail providers load through a till fixture. The parsing tests start from one good
 * order or stats object, change or remove keys, and expect either a fallback value or a
 * RecordFormatException. The provider tests sign in first, then watch a provider and wait with the
 * POS_TRY macros, since its state settles some time after the watch begins. Several of them count
 * or inspect the GET requests to /terminal/purchases, so each builds its own TillFixture and
 * starts its count afresh.
 */
#include "core/db/terminal_config_provider.h"
#include "features/purchases/purchase_data.h"
#include "features/purchases/purchase_filter.h"
#include "features/purchases/purchase_json.h"
#include "features/purchases/purchases_providers.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "utils/record_format_exception.h"

#include <QTest>

using namespace pos;
using pos::test::TillFixture;

namespace {

Json orderJson()
{
    return Json::parse(R"({"id":"po_1","po_number":"PO-0001","supplier_name":"Sri Balaji Traders",
        "order_date":"2025-03-04T20:00:00Z","payment":"paid","stock":"partial","total_minor":123450,
        "expected_date":"2025-03-10","days_remaining":3.9,"invoiced":true,
        "items":[{"name":"Salt","sku":"S1","quantity":2.7,"unit_cost_minor":2400},{"quantity":1,"unit_cost_minor":99}]})");
}

Json statsJson()
{
    // Every group gets the same figures, so a test can remove any one of them and know that the
    // rest are still complete.
    Json stats = Json::object();
    for (const char* group : {"total", "received", "pending_delivery", "pending_invoice"}) {
        stats[group] = {{"orders", 1}, {"amount_minor", 100}};
    }
    return stats;
}

} // namespace

// Registers the enums as metatypes for the QTest::addColumn and QFETCH calls below. The macro has
// to stand outside any namespace, hence the qualified names.
Q_DECLARE_METATYPE(pos::PaymentStatus)
Q_DECLARE_METATYPE(pos::StockReceipt)

class PurchasesDataTest : public QObject {
    Q_OBJECT

private slots:
    void orderReadsAsThePageShowsIt()
    {
        // Kolkata is 5:30 ahead of UTC, so 2025-03-04T20:00Z is 01:30 on 5 March there, and that
        // is the day expected below.
        const Purchase p = purchaseFromJson(orderJson(), QTimeZone("Asia/Kolkata"));
        QCOMPARE(p.id, QStringLiteral("po_1"));
        QCOMPARE(p.poNumber, QStringLiteral("PO-0001"));
        QCOMPARE(p.supplierName, QStringLiteral("Sri Balaji Traders"));
        QCOMPARE(p.orderDate, QStringLiteral("5 Mar 2025"));
        QCOMPARE(p.payment, PaymentStatus::paid);
        QCOMPARE(p.stock, StockReceipt::partial);
        QCOMPARE(p.listedTotalMinor, 123450);
        // Minor units are hundredths: 123450 / 100 = 1234.5.
        QCOMPARE(p.listedTotal(), 1234.5);
        QCOMPARE(p.expectedDate, QStringLiteral("10 Mar 2025"));
        // The fraction is cut off, not rounded: 3.9 gives 3, and the quantity 2.7 below gives 2.
        QCOMPARE(p.daysRemaining, std::optional<qint64>(3));
        QVERIFY(p.invoiced);
        QCOMPARE(p.items.size(), 2);
        QCOMPARE(p.items[0].quantity, 2);
        // A missing name or sku reads as an empty string and does not fail the order.
        QCOMPARE(p.items[1].name, QString());
        QCOMPARE(p.items[1].sku, QString());
        // The record also keeps the JSON it was read from, unchanged by the cuts and formatting
        // above.
        QVERIFY(p.json == orderJson());
    }

    // Dates by zone: the order date moves with the till's zone, the
    // expected date never does.
    void datesByZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("ordered");
        // The same instant, 20:00 UTC on 4 March, is 01:30 on the 5th in India, 12:00 on the 4th
        // in Los Angeles (UTC-8 at that date) and 05:00 on the 5th in Tokyo.
        QTest::newRow("India") << QByteArray("Asia/Kolkata") << QStringLiteral("5 Mar 2025");
        QTest::newRow("UTC") << QByteArray("UTC") << QStringLiteral("4 Mar 2025");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles") << QStringLiteral("4 Mar 2025");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << QStringLiteral("5 Mar 2025");
    }
    void datesByZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, ordered);
        const Purchase p = purchaseFromJson(orderJson(), QTimeZone(zone));
        QCOMPARE(p.orderDate, ordered);
        // The expected date carries no time, so there is no instant to convert and each row
        // expects the same day.
        QCOMPARE(p.expectedDate, QStringLiteral("10 Mar 2025"));
    }

    void statusesFallBack_data()
    {
        // Both columns hold JSON text. The text null means that the key is left out, not that it
        // is sent as a JSON null.
        QTest::addColumn<QByteArray>("payment");
        QTest::addColumn<QByteArray>("stock");
        QTest::addColumn<PaymentStatus>("paymentIs");
        QTest::addColumn<StockReceipt>("stockIs");
        QTest::newRow("absent") << QByteArray("null") << QByteArray("null") << PaymentStatus::notBilled << StockReceipt::pending;
        // An unknown word and a value of the wrong type both fall back here, unlike total_minor,
        // where text in place of a number fails the order.
        QTest::newRow("unknown") << QByteArray("\"part_paid\"") << QByteArray("7") << PaymentStatus::notBilled
                                 << StockReceipt::pending;
        QTest::newRow("pending") << QByteArray("\"pending\"") << QByteArray("\"received\"") << PaymentStatus::pending
                                 << StockReceipt::received;
        QTest::newRow("draft") << QByteArray("\"paid\"") << QByteArray("\"draft\"") << PaymentStatus::paid << StockReceipt::draft;
        QTest::newRow("cancelled") << QByteArray("\"not_billed\"") << QByteArray("\"cancelled\"") << PaymentStatus::notBilled
                                   << StockReceipt::cancelled;
    }
    void statusesFallBack()
    {
        QFETCH(QByteArray, payment);
        QFETCH(QByteArray, stock);
        QFETCH(PaymentStatus, paymentIs);
        QFETCH(StockReceipt, stockIs);
        Json order = orderJson();
        order.erase("payment");
        order.erase("stock");
        // The optional keys go too, so each row also shows that an order without items, expected
        // date or days remaining still reads.
        order.erase("items");
        order.erase("expected_date");
        order.erase("days_remaining");
        if (payment != "null") {
            order["payment"] = Json::parse(payment.toStdString());
        }
        if (stock != "null") {
            order["stock"] = Json::parse(stock.toStdString());
        }
        // No zone is passed, so the order date is left out of the comparisons.
        const Purchase p = purchaseFromJson(order);
        QCOMPARE(p.payment, paymentIs);
        QCOMPARE(p.stock, stockIs);
        QVERIFY(p.items.isEmpty());
        QCOMPARE(p.expectedDate, QString());
        QCOMPARE(p.daysRemaining, std::nullopt);
        QCOMPARE(label(p.stock).isEmpty(), false);
    }

    void badOrdersFail_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value"); // null: removed
        QTest::newRow("no id") << QString("id") << QByteArray("null");
        QTest::newRow("no total") << QString("total_minor") << QByteArray("null");
        QTest::newRow("total as text") << QString("total_minor") << QByteArray("\"1234\"");
        QTest::newRow("no invoiced") << QString("invoiced") << QByteArray("null");
        QTest::newRow("order date not a time") << QString("order_date") << QByteArray("\"yesterday\"");
        // The key may be absent, as statusesFallBack shows, but a value that is present must
        // parse. 10/03/2025 is not in the year-first form of the good order.
        QTest::newRow("expected date not a date") << QString("expected_date") << QByteArray("\"10/03/2025\"");
        // One bad item fails the whole order. Name and sku may be missing from an item, but
        // quantity may not.
        QTest::newRow("item without quantity") << QString("items") << QByteArray(R"([{"unit_cost_minor":1}])");
    }
    void badOrdersFail()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        Json order = orderJson();
        if (value == "null") {
            order.erase(key.toStdString());
        } else {
            order[key.toStdString()] = Json::parse(value.toStdString());
        }
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, purchaseFromJson(order));
    }

    void statsNeedEveryGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key"); // empty: the whole group goes
        QTest::newRow("no pending invoice") << QString("pending_invoice") << QString();
        QTest::newRow("total without orders") << QString("total") << QString("orders");
        QTest::newRow("received without amount") << QString("received") << QString("amount_minor");
    }
    void statsNeedEveryGroup()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        Json stats = statsJson();
        if (key.isEmpty()) {
            stats.erase(group.toStdString());
        } else {
            stats[group.toStdString()].erase(key.toStdString());
        }
        // The same damaged stats are tried alone and then inside a full answer, to show that
        // PurchaseData passes the failure on and does not keep the purchases without their stats.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, PurchaseStats::fromJson(stats));
        QVERIFY_THROWS_EXCEPTION(
            RecordFormatException, PurchaseData::fromJson(Json{{"purchases", Json::array()}, {"stats", stats}}));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, PurchaseData::fromJson(Json{{"purchases", Json::array()}}));
        // The control case: with intact stats the same call succeeds. The inner braces around
        // orderJson() make an array of one order.
        const PurchaseData data = PurchaseData::fromJson(Json{{"purchases", {orderJson()}}, {"stats", statsJson()}});
        QCOMPARE(data.purchases.size(), 1);
        QCOMPARE(data.stats.pendingInvoice, (PurchaseGroup{1, 100}));
        QCOMPARE(PurchaseStats{}.total, (PurchaseGroup{0, 0}));
    }

    void filterKeepsWhatIsNotGiven()
    {
        PurchaseFilterNotifier filter;
        // The starting filter has an empty query, no stock choice and the period "all".
        QCOMPARE(filter.state(), (PurchaseFilter{QString(), std::nullopt, QStringLiteral("all")}));
        filter.setQuery(QStringLiteral("balaji"));
        filter.setStock(QStringLiteral("partial"));
        // Each setter changes its own field and returns the resulting filter, so this one value
        // shows the effect of all three calls.
        const PurchaseFilter next = filter.setPeriod(QStringLiteral("7d"));
        QCOMPARE(next, (PurchaseFilter{QStringLiteral("balaji"), QStringLiteral("partial"), QStringLiteral("7d")}));
        // "All Status" clears the stock filter and keeps the rest.
        QCOMPARE(filter.setStock(std::nullopt), (PurchaseFilter{QStringLiteral("balaji"), std::nullopt, QStringLiteral("7d")}));
        // Copying with no arguments must keep the stock "partial". Not giving a stock is therefore
        // different from giving std::nullopt, which clears it.
        QCOMPARE(next.copyWith(), next);
        QCOMPARE(purchaseStockOptions().first().second, QStringLiteral("All Status"));
        QCOMPARE(purchasePeriodOptions().size(), 5);
    }

    void listAsksWithTheFilterAndReadsAgainOnChange()
    {
        TillFixture till;
        till.fx.signIn();
        auto& backend = till.fx.backend;
        auto filter = till.container.watch(purchaseFilterProvider);
        auto list = till.container.watch(purchasesProvider);
        // This first load is request 1, which is why the counts below start at 2.
        POS_TRY_VERIFY(list->state().hasValue());
        QCOMPARE(list->state().value->purchases.size(), 2);
        QCOMPARE(list->state().value->stats.total.orders, 2);

        // A query of blanks still changes the filter and causes a read, but it is sent without a
        // q, as asked[1] shows.
        filter->setQuery(QStringLiteral("   "));
        POS_TRY_COMPARE(backend.callCount("GET", "/terminal/purchases"), 2);
        filter->setStock(QStringLiteral("pending"));
        // Waiting for each count before the next change gives every change its own request, which
        // fixes the indexes used in asked below.
        POS_TRY_COMPARE(backend.callCount("GET", "/terminal/purchases"), 3);
        filter->setQuery(QStringLiteral(" deccan "));
        POS_TRY_COMPARE(backend.callCount("GET", "/terminal/purchases"), 4);
        // The request is counted before its answer need have reached the list, so the new size is
        // waited for as well.
        POS_TRY_COMPARE(list->state().value->purchases.size(), 1);
        QCOMPARE(list->state().value->purchases[0].supplierName, QStringLiteral("Deccan Mobiles"));

        const auto asked = backend.requestsTo("GET", "/terminal/purchases");
        using Query = std::vector<std::pair<std::string, std::string>>;
        // Query is a vector of pairs, so the order of the parameters is compared too. Blank q and
        // unset stock are left out, while period is sent even when it is "all".
        QVERIFY(asked[1].query == (Query{{"period", "all"}, {"stats", "true"}, {"limit", "100"}}));
        QVERIFY(asked[3].query
            == (Query{{"q", "deccan"}, {"stock", "pending"}, {"period", "all"}, {"stats", "true"}, {"limit", "100"}}));
    }

    // Every completed sync reads the list again; another change of the
    // terminal row does not.
    void aSyncReadsTheListAgain()
    {
        TillFixture till;
        till.fx.signIn();
        const std::shared_ptr<AppDb> db = till.container.read(dbProvider);
        const TerminalInfo info = test::await(till.container.read(backendProvider)->me());
        // Ten minutes back, so that the second save, 300 seconds later than this, still lies in
        // the past.
        const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-600);
        test::await(db->saveTerminal(info, QStringLiteral("install-1"), first, first));
        // The terminal row is loaded before the list is watched, so its arrival cannot add a read
        // to the single one expected below.
        auto terminal = till.container.watch(terminalConfigProvider);
        POS_TRY_VERIFY(terminal->state().hasValue());
        auto filter = till.container.watch(purchaseFilterProvider);
        auto list = till.container.watch(purchasesProvider);
        POS_TRY_VERIFY(list->state().hasValue());
        QCOMPARE(till.fx.backend.callCount("GET", "/terminal/purchases"), 1);

        // Changes the row without a sync. Waiting until the terminal provider shows the new path
        // makes sure the change has arrived before the list is checked.
        test::await(db->setLogoPath(QStringLiteral("/tmp/logo.png")));
        POS_TRY_COMPARE(terminal->state().value->value().logoPath, std::optional<QString>(QStringLiteral("/tmp/logo.png")));
        // A read again would have started when the row changed.
        QVERIFY(!list->state().refreshing);
        // Only the third argument differs from the first save, and that alone must bring the
        // second read.
        test::await(db->saveTerminal(info, QStringLiteral("install-1"), first.addSecs(300), first));
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", "/terminal/purchases"), 2);
    }

    void aBadAnswerFailsTheWholeLoad()
    {
        TillFixture till;
        till.fx.signIn();
        // The answer has status 200 but lacks stats, so it is the parsing that fails and not the
        // request.
        till.fx.backend.forceAnswer("GET", "/terminal/purchases", 200, Json{{"purchases", Json::array()}}, -1);
        auto list = till.container.watch(purchasesProvider);
        POS_TRY_VERIFY(list->state().hasError());
        // No value may appear beside the error; otherwise the empty purchases array would look
        // like a till without orders.
        QVERIFY(!list->state().hasValue());
    }

    void detailReadsOneOrder()
    {
        TillFixture till;
        till.fx.signIn();
        // The provider is keyed by order id, so the unknown id below has its own state and ends in
        // an error without touching this one.
        auto detail = till.container.watch(purchaseDetailProvider(QStringLiteral("po_demo_2")));
        POS_TRY_VERIFY(detail->state().hasValue());
        QCOMPARE(detail->state().value->poNumber, QStringLiteral("PO-0002"));
        QCOMPARE(detail->state().value->items.size(), 2);
        auto missing = till.container.watch(purchaseDetailProvider(QStringLiteral("po_nope")));
        POS_TRY_VERIFY(missing->state().hasError());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
POS_TEST_GUILESS_MAIN(PurchasesDataTest)
#include "purchases_data_test.moc"
