/*
 * Runs the sales history page's providers against a fake backend and checks the requests they send
 * as well as the state they reach. A filter change or a newly recorded sync time makes the list
 * ask again, which the tests follow by counting the calls on a path and reading the last query
 * string. Answers arrive asynchronously, so a test waits until a call has come in or a provider
 * has settled before it makes its next change. The handles from watch are kept in locals, because
 * dropping them releases the provider and its state.
 */
#include "features/returns/returns_providers.h"
#include "features/sales/sales_providers.h"
#include "features/stock/stock_movement_providers.h"
#include "models/sales_looks.h"
#include "support/online_reads.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;
using test::OnlineReads;

namespace {

const std::string kOrders = "/terminal/orders";

// A bill this till uploaded, as the backend keeps it.
void uploadedSale(OnlineReads& t)
{
    // The payload carries no customer and no product name. The list still has to show a walk-in
    // customer, and the detail has to find the product's name outside the bill.
    t.fx.backend.update([](fakebackend::BackendState& s) {
        fakebackend::AcceptedSale sale;
        sale.orderId = "ord_42";
        sale.orderNumber = "ORD-42";
        sale.terminalId = fakebackend::FakeBackend::kTerminalId;
        sale.payload = Json::parse(R"({"invoice_number":"BLR01-T1-000042","created_at":"2025-03-05T09:37:00Z",
            "items":[{"variant_id":"var_atta_5kg","sku":"ATTA-5","quantity":2,"unit_price_minor":26500,
            "line_total_minor":53000}],"payments":[{"method":"upi","amount_minor":53000,"reference":"UPI-1"}],
            "totals":{"subtotal_minor":53000,"discount_minor":0,"tax_minor":0,"total_minor":53000}})");
        s.acceptedSales["evt_42"] = sale;
        s.acceptedOrder.push_back("evt_42");
    });
}

} // namespace

class SalesProvidersTest : public QObject {
    Q_OBJECT

private slots:
    void listAndDetail()
    {
        OnlineReads t;
        uploadedSale(t);
        auto sales = t.container.watch(salesProvider);
        auto filter = t.container.watch(salesFilterProvider);
        POS_TRY_VERIFY(sales->state().hasValue());
        QCOMPARE(t.lastQuery(kOrders), QStringList({"period=all", "stats=true", "limit=100", "offset=0"}));
        const SalesData& data = *sales->state().value;
        QCOMPARE(data.orders.size(), 1);
        QCOMPARE(data.orders.at(0).customerName, QStringLiteral("Walk-in Customer"));
        QCOMPARE(data.stats.salesMinor, 53000);

        auto detail = t.container.watch(orderDetailProvider(data.orders.at(0).id));
        POS_TRY_VERIFY(detail->state().hasValue());
        QCOMPARE(detail->state().value->lines.at(0).name, QStringLiteral("Aashirvaad Atta 5 kg"));
        QCOMPARE(paymentMethodLabel(detail->state().value->payments.at(0).method), QStringLiteral("UPI"));

        // A status, then "All Status" again: no "status" key is sent.
        filter->setStatus(QStringLiteral("open"));
        // The count covers the list path alone: the detail read above, under
        // /terminal/orders/ord_42, is not part of it.
        POS_TRY_COMPARE(t.calls(kOrders), 2);
        QCOMPARE(t.lastQuery(kOrders), QStringList({"status=open", "period=all", "stats=true", "limit=100", "offset=0"}));
        POS_TRY_VERIFY(test::settled(sales.get()));
        // The text is trimmed before it is sent, and it stays in force when the status is cleared:
        // the last query below has q=BLR01 and no status.
        filter->setQuery(QStringLiteral("  BLR01 "));
        POS_TRY_COMPARE(t.calls(kOrders), 3);
        POS_TRY_VERIFY(test::settled(sales.get()));
        filter->setStatus(std::nullopt);
        POS_TRY_COMPARE(t.calls(kOrders), 4);
        QCOMPARE(t.lastQuery(kOrders), QStringList({"q=BLR01", "period=all", "stats=true", "limit=100", "offset=0"}));
        POS_TRY_VERIFY(test::settled(sales.get()));
        QCOMPARE(sales->state().value->orders.size(), 1);
        // The detail follows neither the filter nor the list.
        QCOMPARE(t.calls("/terminal/orders/ord_42"), 1);
    }

    // The answer for the old filter arrives after the filter changed: it is
    // never shown.
    void olderAnswerDropped()
    {
        OnlineReads t;
        const Json old = {{"orders", Json::array()},
            {"stats",
                {{"total_orders", 99}, {"sales_minor", 0}, {"sales_orders", 0},
                    {"completed", {{"orders", 0}, {"amount_minor", 0}}}, {"open", {{"orders", 0}, {"amount_minor", 0}}},
                    {"closed", {{"orders", 0}, {"amount_minor", 0}}}}}};
        // The forced answer serves one request. The second gets the backend's own count, 0 because
        // no sale was put in, so a 99 can come from the old answer alone.
        t.fx.backend.forceAnswer("GET", kOrders, 200, old);
        t.fx.backend.setDelay("GET", kOrders, std::chrono::milliseconds(300));
        auto sales = t.container.watch(salesProvider);
        auto filter = t.container.watch(salesFilterProvider);
        bool sawOld = false;
        QObject screen;
        // The flag remembers a brief showing that the final state would hide. The context object
        // is declared after the flag and so destroyed before it, which ends the connection while
        // the flag still exists.
        QObject::connect(sales.get(), &Notifier::changed, &screen,
            [&] { sawOld = sawOld || (sales->state().value && sales->state().value->stats.totalOrders == 99); });
        // The first request has to be at the backend before the filter changes, or there would be
        // no older answer to drop.
        POS_TRY_COMPARE(t.calls(kOrders), 1);
        // The new answer takes 900 ms against 300 ms, so the old one comes in while the new one is
        // still awaited.
        t.fx.backend.setDelay("GET", kOrders, std::chrono::milliseconds(900));
        filter->setPeriod(QStringLiteral("7d"));
        POS_TRY_VERIFY(sales->state().hasValue());
        QCOMPARE(sales->state().value->stats.totalOrders, 0);
        QVERIFY(!sawOld);
    }

    // A sync that records a new time reads the sales history and the
    // movement feed again; the returns list does not follow it.
    void newSyncTimeReadsAgain()
    {
        OnlineReads t;
        const QDateTime first = t.clock().now();
        // A sync time is on record before the providers start, so the later one is a change from a
        // known time and not the first value.
        t.recordSync(first);
        QObject screen;
        auto sales = t.container.watch(salesProvider);
        auto movements = t.container.watch(stockMovementsProvider);
        auto returns = t.container.watch(returnsProvider);
        POS_TRY_VERIFY(test::settled(sales.get()) && test::settled(movements.get()) && test::settled(returns.get()));
        QCOMPARE(t.calls(kOrders), 1);
        QCOMPARE(t.calls("/terminal/stock/movements"), 1);

        t.recordSync(first.addSecs(900));
        POS_TRY_COMPARE(t.calls(kOrders), 2);
        POS_TRY_COMPARE(t.calls("/terminal/stock/movements"), 2);
        POS_TRY_VERIFY(test::settled(sales.get()) && test::settled(movements.get()));
        // Checked after both other reads have settled, which gives a returns read set off by the
        // same sync time to show up.
        QCOMPARE(t.calls("/terminal/returns"), 1);
        QCOMPARE(t.lastQuery(kOrders), QStringList({"period=all", "stats=true", "limit=100", "offset=0"}));
    }

    void releasedWithThePage()
    {
        OnlineReads t;
        {
            auto sales = t.container.watch(salesProvider);
            auto filter = t.container.watch(salesFilterProvider);
            auto selected = t.container.watch(selectedOrderProvider);
            filter->setPeriod(QStringLiteral("today"));
            selected->select(QStringLiteral("ord_1"));
        }
        // This has to come before the new watches below, which create the providers again.
        QVERIFY(!t.container.exists(salesFilterProvider));
        QVERIFY(!t.container.exists(salesProvider));
        auto filter = t.container.watch(salesFilterProvider);
        auto selected = t.container.watch(selectedOrderProvider);
        // The period and the selection set in the block above differ from the defaults, so state
        // that outlived its watchers would show here.
        QCOMPARE(filter->state(), SalesFilter());
        QVERIFY(!selected->state());
    }
};

POS_TEST_GUILESS_MAIN(SalesProvidersTest)
#include "sales_providers_test.moc"
