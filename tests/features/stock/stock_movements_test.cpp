/*
 * Watches the stock movement feed in a container backed by a fake backend and checks what it asks
 * for and what it ends up holding. Choosing a group makes the feed read again with that group in
 * its query, while one badly typed row turns the whole answer into an error. Both tests wait for
 * the feed to settle before they look at its value or count the recorded requests.
 */
#include "features/stock/stock_movement_providers.h"
#include "support/online_reads.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;
using test::OnlineReads;

namespace {

const std::string kFeed = "/terminal/stock/movements";

} // namespace

class StockMovementsTest : public QObject {
    Q_OBJECT

private slots:
    void feedFollowsTheGroup()
    {
        OnlineReads t;
        auto feed = t.container.watch(stockMovementsProvider);
        auto group = t.container.watch(movementGroupProvider);
        POS_TRY_VERIFY(feed->state().hasValue());
        QCOMPARE(t.lastQuery(kFeed), QStringList({"limit=50"}));
        // The demo's movements, newest first; one names only its SKU.
        const QList<StockMovement> all = *feed->state().value;
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).type, MovementType::adjustment);
        QCOMPARE(all.at(0).product, QStringLiteral("MILK-500"));
        QCOMPARE(all.at(1).type, MovementType::transfer);
        QCOMPARE(all.at(1).quantity, -6);

        group->select(QStringLiteral("purchase"));
        // The second read starts by itself and runs asynchronously, so the count is polled. The
        // settled check further down keeps the size comparison from running on the three earlier
        // movements.
        POS_TRY_COMPARE(t.calls(kFeed), 2);
        QCOMPARE(t.lastQuery(kFeed), QStringList({"group=purchase", "limit=50"}));
        POS_TRY_VERIFY(test::settled(feed.get()));
        QCOMPARE(feed->state().value->size(), 1);
        QCOMPARE(feed->state().value->at(0).type, MovementType::purchase);

        // The same tab again reads nothing; "All" sends no group.
        group->select(QStringLiteral("purchase"));
        // Looked at with no wait in between. The count of 3 below also depends on this repeat
        // sending nothing.
        QVERIFY(!feed->state().refreshing);
        group->select(std::nullopt);
        POS_TRY_COMPARE(t.calls(kFeed), 3);
        QCOMPARE(t.lastQuery(kFeed), QStringList({"limit=50"}));
    }

    // One movement with a quantity of 2.0 fails the whole feed, and it is
    // not asked again.
    void fractionFailsTheFeed()
    {
        OnlineReads t;
        const Json answer = {{"movements",
            {{{"group", "sale"}, {"sku", "A"}, {"created_at", "2025-03-05T09:37:00Z"}, {"quantity", -1}},
                {{"group", "sale"}, {"sku", "B"}, {"created_at", "2025-03-05T09:37:00Z"}, {"quantity", 2.0}}}}};
        t.fx.backend.forceAnswer("GET", kFeed, 200, answer, -1);
        QObject screen;
        auto feed = t.container.watch(stockMovementsProvider);
        test::follow(feed.get(), &screen);
        POS_TRY_VERIFY(test::settled(feed.get()));
        QVERIFY(feed->state().hasError());
        QVERIFY(!feed->state().hasValue());
        // A retry timed on the fake clock within this minute would raise the count above 1.
        t.clock().advanceSecs(60);
        QCOMPARE(t.calls(kFeed), 1);
    }
};

POS_TEST_GUILESS_MAIN(StockMovementsTest)
#include "stock_movements_test.moc"
