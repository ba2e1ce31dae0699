/*
 * Checks when the providers behind the returns page read from the backend, and with which query.
 * The tests watch a provider through a container joined to a fake backend, wait for the answer,
 * then change the tab, the text, the period or the version and compare the number of calls and the
 * last query sent. Reads finish later than the change that causes them, so the POS_TRY macros wait
 * before the next step. Retry waits run on a clock the test moves by hand.
 */
#include "features/returns/returns_providers.h"
#include "support/online_reads.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;
using test::OnlineReads;

namespace {

// The read of one return has a longer path under this one and is counted apart:
// bumpReadsListAndDetailAgain expects 2 calls on each.
const std::string kReturnsProvidersList = "/terminal/returns";

// Books a counter return at the fake backend and reads its answer as the
// till does.
TillReturn bookReturn(OnlineReads& t, const char* reason = "damaged")
{
    const Json body = {{"order_id", "ord_x"}, {"reason_code", reason}, {"refund_mode", "upi"},
        {"items", {{{"order_item_id", "ord_x-1"}, {"quantity", 1}, {"disposition", "WRITE_OFF"}}}}};
    // Booking does not disturb the counts the tests compare: after it and the first load, the next
    // list read is expected as number 2.
    return TillReturn::fromJson(test::await(t.fx.api->takeReturn(body)));
}

} // namespace

class ReturnsProvidersTest : public QObject {
    Q_OBJECT

private slots:
    // Counts six reads in a row: first load, tab, text, blank text, same period, new period. The
    // list must settle before the next change, so that each new call belongs to one change.
    void listFollowsTabAndQuery()
    {
        OnlineReads t;
        const TillReturn booked = bookReturn(t);
        QCOMPARE(booked.reasonCode, QStringLiteral("damaged"));
        QVERIFY(booked.items.at(0).writtenOff);

        // The three handles keep the providers alive for the whole test; once dropped, the tab and
        // the filter start afresh, as releasedWithThePage shows.
        auto list = t.container.watch(returnsProvider);
        auto tab = t.container.watch(returnsTabProvider);
        auto query = t.container.watch(returnsQueryProvider);
        POS_TRY_VERIFY(list->state().hasValue());
        // The page starts on the return tab, so kind is sent; on the purchase tab it is left out.
        QCOMPARE(t.lastQuery(kReturnsProvidersList), QStringList({"kind=return", "period=30d", "limit=100"}));
        QCOMPARE(list->state().value->returns.size(), 1);
        QCOMPARE(list->state().value->returns.at(0).id, booked.id);
        QCOMPARE(list->state().value->counts.returns, 1);

        // The purchase tab still reads the till returns, for the counts.
        tab->set(QStringLiteral("purchase"));
        POS_TRY_COMPARE(t.calls(kReturnsProvidersList), 2);
        POS_TRY_VERIFY(test::settled(list.get()));
        QCOMPARE(t.lastQuery(kReturnsProvidersList), QStringList({"period=30d", "limit=100"}));

        // Spaces around the text are not sent; the filter keeps them.
        query->setQuery(QStringLiteral("  RET-00001 "));
        POS_TRY_COMPARE(t.calls(kReturnsProvidersList), 3);
        QCOMPARE(query->state().query, QStringLiteral("  RET-00001 "));
        QCOMPARE(t.lastQuery(kReturnsProvidersList), QStringList({"period=30d", "q=RET-00001", "limit=100"}));
        POS_TRY_VERIFY(test::settled(list.get()));
        query->setQuery(QStringLiteral("   "));
        POS_TRY_COMPARE(t.calls(kReturnsProvidersList), 4);
        QCOMPARE(t.lastQuery(kReturnsProvidersList), QStringList({"period=30d", "limit=100"}));

        // The period already chosen reads again all the same.
        POS_TRY_VERIFY(test::settled(list.get()));
        query->setPeriod(QStringLiteral("30d"));
        POS_TRY_COMPARE(t.calls(kReturnsProvidersList), 5);
        POS_TRY_VERIFY(test::settled(list.get()));
        query->setPeriod(QStringLiteral("7d"));
        POS_TRY_COMPARE(t.calls(kReturnsProvidersList), 6);
        QCOMPARE(t.lastQuery(kReturnsProvidersList), QStringList({"period=7d", "limit=100"}));
    }

    void purchaseReturnsFollowOnlyTheQuery()
    {
        OnlineReads t;
        auto rows = t.container.watch(purchaseReturnsProvider);
        auto tab = t.container.watch(returnsTabProvider);
        auto query = t.container.watch(returnsQueryProvider);
        POS_TRY_VERIFY(rows->state().hasValue());
        QCOMPARE(rows->state().value->size(), 2); // the demo's, both within 30 days
        QCOMPARE(rows->state().value->at(0).supplierName, QStringLiteral("Annapurna Traders"));
        tab->set(QStringLiteral("exchange"));
        QVERIFY(!rows->state().refreshing); // a read again would have started at once
        query->setQuery(QStringLiteral(" Nandini "));
        // The count of 2 also shows that the tab sent nothing: had it, this would be the third
        // call.
        POS_TRY_COMPARE(t.calls("/terminal/purchase-returns"), 2);
        // The call is counted before its answer reaches the state, which can still hold the two
        // old rows, so the size is waited for as well.
        POS_TRY_COMPARE(rows->state().value->size(), 1);
        QCOMPARE(t.lastQuery("/terminal/purchase-returns"), QStringList({"period=30d", "q=Nandini", "limit=100"}));
    }

    // A booking raises the version: the list and the return on screen read
    // again.
    void bumpReadsListAndDetailAgain()
    {
        OnlineReads t;
        const TillReturn booked = bookReturn(t);
        const std::string detailPath = "/terminal/returns/" + booked.id.toStdString();
        auto list = t.container.watch(returnsProvider);
        auto detail = t.container.watch(returnDetailProvider(booked.id));
        POS_TRY_VERIFY(list->state().hasValue() && detail->state().hasValue());
        QCOMPARE(detail->state().value->returnNumber, booked.returnNumber);
        QCOMPARE(detail->state().value->modeLabel(), QStringLiteral("UPI"));

        t.container.read(returnsVersionProvider)->bump();
        POS_TRY_COMPARE(t.calls(kReturnsProvidersList), 2);
        POS_TRY_COMPARE(t.calls(detailPath), 2);
        POS_TRY_VERIFY(test::settled(list.get()) && test::settled(detail.get()));

        // Released with its last watcher; shown again, read again.
        detail.reset();
        QVERIFY(!t.container.exists(returnDetailProvider(booked.id)));
        auto again = t.container.watch(returnDetailProvider(booked.id));
        POS_TRY_COMPARE(t.calls(detailPath), 3);
    }

    // No connection: ten retries at 200, 400, ... 6400 ms; an answer of the
    // wrong shape is not asked again.
    void retriesWhileWatched()
    {
        OnlineReads t;
        // The -1 keeps the forced answer in place for each later call; without it the answer
        // serves one call, and the loop needs eleven failures.
        t.fx.backend.forceAnswer("GET", kReturnsProvidersList, 503, Json{{"error", {{"message", "Down"}}}}, -1);
        QObject screen;
        auto list = t.container.watch(returnsProvider);
        test::follow(list.get(), &screen);
        POS_TRY_VERIFY(test::settled(list.get()));
        QVERIFY(list->state().hasError());
        const qint64 waits[] = {200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400};
        int calls = 1;
        for (const qint64 wait : waits) {
            // One millisecond short of the wait nothing may go out; the next one must bring
            // exactly one call.
            t.clock().advanceMs(wait - 1);
            QCOMPARE(t.calls(kReturnsProvidersList), calls);
            t.clock().advanceMs(1);
            ++calls;
            POS_TRY_COMPARE(t.calls(kReturnsProvidersList), calls);
            POS_TRY_VERIFY(test::settled(list.get()));
            QVERIFY(list->state().hasError());
        }
        // One first read and ten retries make 11; the ten waits add up to 38.2 seconds, so two
        // more minutes would show a further retry.
        t.clock().advanceSecs(120);
        QCOMPARE(t.calls(kReturnsProvidersList), 11);
    }

    void wrongShapeIsNotRetried()
    {
        OnlineReads t;
        // The status is 200, so the error comes from reading the body: returns is text where a
        // list is expected.
        t.fx.backend.forceAnswer("GET", kReturnsProvidersList, 200, Json{{"returns", "none"}, {"counts", Json::object()}}, -1);
        QObject screen;
        auto list = t.container.watch(returnsProvider);
        test::follow(list.get(), &screen);
        POS_TRY_VERIFY(test::settled(list.get()));
        QVERIFY(list->state().hasError());
        t.clock().advanceSecs(120);
        QCOMPARE(t.calls(kReturnsProvidersList), 1);
    }

    // Leaving the page releases the filter: it opens again on the start.
    void releasedWithThePage()
    {
        OnlineReads t;
        {
            auto list = t.container.watch(returnsProvider);
            auto tab = t.container.watch(returnsTabProvider);
            auto query = t.container.watch(returnsQueryProvider);
            tab->set(QStringLiteral("exchange"));
            // Both are moved off their start values, or the checks below could not tell a fresh
            // provider from a kept one.
            query->setPeriod(QStringLiteral("today"));
        }
        QVERIFY(!t.container.exists(returnsTabProvider));
        auto tab = t.container.watch(returnsTabProvider);
        auto query = t.container.watch(returnsQueryProvider);
        QCOMPARE(tab->state(), QStringLiteral("return"));
        QCOMPARE(query->state().period, QStringLiteral("30d"));
    }
};

POS_TEST_MAIN(ReturnsProvidersTest)
#include "returns_providers_test.moc"
