#include "core/db/db_provider.h"
#include "features/auth/permission.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/catalog/catalog_figures.h"
#include "features/catalog/catalog_providers.h"
#include "features/dashboard/dashboard_data.h"
#include "features/purchases/purchase_actions_rules.h"
#include "features/reports/report_data.h"
#include "features/wholesale/wholesale_providers.h"
#include "models/order_detail.h"
#include "models/sales_data.h"
#include "models/transfer/account_credit.h"
#include "support/pending_task.h"
#include "support/return_till.h"
#include "support/test_main.h"

#include <QTest>

// The demo office answers from what the tills sent it: returns reach the
// bills and the reports, a handover's invoice is listed, the demo manager
// may buy, and the dashboard counts what the inventory counts.

using namespace pos;
using test::await;
using test::OnlineReads;
using test::ReturnTill;

namespace {

SalesData officeHistory(OnlineReads& t)
{
    return SalesData::fromJson(await(t.fx.api->orders(OrderQuery{QStringLiteral("all"), QString(), std::nullopt})));
}

OrderDetail officeBill(OnlineReads& t, const QString& id) { return OrderDetail::fromJson(await(t.fx.api->orderDetail(id))); }

ReportTotals officeReport(OnlineReads& t)
{
    return ReportData::fromJson(await(t.fx.api->report(std::nullopt, QStringLiteral("30d"), std::nullopt))).totals;
}

qint64 officePaidBy(OnlineReads& t, PaymentMethod method)
{
    const ReportData report = ReportData::fromJson(await(t.fx.api->report(std::nullopt, QStringLiteral("30d"), std::nullopt)));
    for (const auto& [m, amount] : report.paymentModes) {
        if (m == method) {
            return amount;
        }
    }
    return 0;
}

// Units of the demo bill's lines coming back, as the dialog sends them.
ReturnRequest officeReturnOf(ReturnTill& t, QList<std::pair<QString, qint64>> quantities, qint64 credit)
{
    ReturnRequest r;
    r.bill = await(t.taker->openBill(QStringLiteral("ord_7")));
    r.reasonCode = QStringLiteral("damaged");
    r.refundMode = QStringLiteral("cash");
    r.quantities = std::move(quantities);
    r.creditMinor = credit;
    return r;
}

} // namespace

class DemoOfficeTest : public QObject {
    Q_OBJECT

private slots:
    // The bill of 1500 (tea 3 x 1000 with 100 tax, rice 500) comes back in
    // two goes: the history shows it part refunded, then refunded, and the
    // reports are net of each return.
    void returnsReachTheBillAndTheReports()
    {
        ReturnTill t;
        const ReportTotals sold = officeReport(t);
        QCOMPARE(sold.salesMinor, 1500);
        QCOMPARE(sold.taxMinor, 100);
        QCOMPARE(sold.items, 4);

        // Two of the three teas: 600 net and 66 of the tax.
        await(t.taker->take(officeReturnOf(t, {{QStringLiteral("ord_7-1"), 2}}, 666)));
        SalesData history = officeHistory(t);
        QCOMPARE(history.orders.size(), 1);
        QCOMPARE(history.orders.at(0).status, QStringLiteral("completed"));
        QCOMPARE(history.orders.at(0).paymentStatus, QStringLiteral("partially_refunded"));
        OrderDetail bill = officeBill(t, QStringLiteral("ord_7"));
        QCOMPARE(bill.refundedMinor, 666);
        QCOMPARE(bill.payments.size(), 2);
        QCOMPARE(bill.payments.at(1).status, QStringLiteral("refunded"));
        QCOMPARE(bill.payments.at(1).amountMinor, 666);
        ReportTotals net = officeReport(t);
        QCOMPARE(net.salesMinor, 1500 - 666);
        QCOMPARE(net.taxMinor, 100 - 66);
        QCOMPARE(net.items, 2);
        QCOMPARE(net.orders, 1);
        QCOMPARE(officePaidBy(t, PaymentMethod::cash), 1500 - 666);

        // The last tea and the rice: the whole bill is back.
        await(t.taker->take(officeReturnOf(t, {{QStringLiteral("ord_7-1"), 1}, {QStringLiteral("ord_7-2"), 1}}, 834)));
        history = officeHistory(t);
        QCOMPARE(history.orders.at(0).status, QStringLiteral("refunded"));
        QCOMPARE(history.orders.at(0).paymentStatus, QStringLiteral("refunded"));
        QCOMPARE(history.stats.completed, (GroupTotal{0, 0}));
        QCOMPARE(history.stats.closed, (GroupTotal{1, 1500}));
        bill = officeBill(t, QStringLiteral("ord_7"));
        QCOMPARE(bill.status, QStringLiteral("refunded"));
        QCOMPARE(bill.refundedMinor, 1500);
        net = officeReport(t);
        QCOMPARE(net.salesMinor, 0);
        QCOMPARE(net.taxMinor, 0);
        QCOMPARE(net.items, 0);

        // A status group asked for lists only its bills.
        const SalesData closed = SalesData::fromJson(
            await(t.fx.api->orders(OrderQuery{QStringLiteral("all"), QString(), QStringLiteral("closed")})));
        QCOMPARE(closed.orders.size(), 1);
        const SalesData completed = SalesData::fromJson(
            await(t.fx.api->orders(OrderQuery{QStringLiteral("all"), QString(), QStringLiteral("completed")})));
        QCOMPARE(completed.orders.size(), 0);
    }

    // The rice (500) for a new rice at 120.50 with 18 % tax: the
    // replacement is a bill of the history, and the reports count it with
    // its tax, net of what came back.
    void anExchangeIsABillOfItsOwn()
    {
        ReturnTill t;
        // The replacement is dated by the till's clock: within the report's 30 days.
        t.fx.clock.set(QDateTime::currentDateTimeUtc());
        ReturnRequest r = officeReturnOf(t, {{QStringLiteral("ord_7-2"), 1}}, 500);
        if (const std::optional<CatalogEntry> rice = await(t.db->entryById(QStringLiteral("rice")))) {
            r.picks.append(ReplacementPick{*rice, 1});
        }
        r.payments = {NewPayment{QStringLiteral("upi"), 12050 - 500, QStringLiteral("UPI-7")}};
        const TillReturn booked = await(t.taker->take(r));
        const std::string invoice = Json::parse(t.posts().back().body)["exchange"]["invoice_number"];

        const SalesData history = officeHistory(t);
        QCOMPARE(history.orders.size(), 2);
        QCOMPARE(history.orders.at(0).number, QString::fromStdString(invoice));
        QCOMPARE(history.orders.at(0).totalMinor, 12050);
        QCOMPARE(history.orders.at(1).paymentStatus, QStringLiteral("partially_refunded"));
        QCOMPARE(history.stats.salesMinor, 1500 + 12050);
        QCOMPARE(booked.exchangeOrderNumber, std::optional<QString>(QStringLiteral("ORD-X00001")));

        const ReportTotals net = officeReport(t);
        QCOMPARE(net.orders, 2);
        QCOMPARE(net.salesMinor, 1500 - 500 + 12050);
        QCOMPARE(net.taxMinor, 100 + 1838);
        QCOMPARE(net.items, 4);
        QCOMPARE(officePaidBy(t, PaymentMethod::upi), 12050 - 500);
        // The office now knows the invoice number the till used.
        QCOMPARE(t.fx.backend.snapshot().terminal(fakebackend::FakeBackend::kTerminalId)->lastInvoiceSeq,
            QString::fromStdString(invoice).section(QLatin1Char('/'), -1).toLongLong());
    }

    // A handover leaves its invoice in the wholesale invoices and what is
    // unpaid on the account; a counter bill on the account is listed too,
    // and payments received settle the oldest first.
    void wholesaleInvoicesFollowHandoversAndBills()
    {
        OnlineReads t;
        const qint64 owedBefore = await(t.fx.api->accountCredit(QStringLiteral("acc_lakshmi"))).outstandingMinor;
        const Json handover = Json::parse(R"({"cashier_id":"usr_1","seen_updated_at":"2026-12-14T05:30:00Z",
            "lines":[{"item_id":"soi_001","quantity":20},{"item_id":"soi_002","quantity":0}],"payments":[]})");
        const Json answer = await(t.fx.api->dispatchSalesOrder(QStringLiteral("so_001"), handover));
        const qint64 total = answer["total_minor"].get<qint64>();
        QCOMPARE(total, 24500 * 20 - 10000);
        QCOMPARE(await(t.fx.api->accountCredit(QStringLiteral("acc_lakshmi"))).outstandingMinor, owedBefore + total);

        const auto invoices = [&t](std::optional<QString> state) {
            auto list = t.container.watch(wholesaleInvoicesProvider(StatusQuery{std::move(state), QString()}));
            QMap<std::string, Json> byNumber;
            if (!QTest::qWaitFor([&list] { return list->state().hasValue(); }, test::kWaitMs)) {
                return byNumber;
            }
            for (const Json& row : *list->state().value) {
                byNumber.insert(row.value("invoice_number", std::string()), row);
            }
            return byNumber;
        };
        const std::string number = answer["invoice_number"];
        QMap<std::string, Json> all = invoices(std::nullopt);
        QVERIFY(all.contains(number));
        QCOMPARE(all[number]["so_number"].get<std::string>(), std::string("SO-2026-0001"));
        QCOMPARE(all[number]["legal_name"].get<std::string>(), std::string("Lakshmi Hotel & Caterers"));
        QCOMPARE(all[number]["balance_minor"].get<qint64>(), total);
        QCOMPARE(all[number]["payment_state"].get<std::string>(), std::string("unpaid"));
        // The demo order's earlier handover, paid then.
        QCOMPARE(all["SINV-0901"]["payment_state"].get<std::string>(), std::string("paid"));
        QVERIFY(invoices(QStringLiteral("unpaid")).contains(number));

        // A counter bill of 300 with 100 on the account, then 150 received:
        // the older handover invoice takes it all.
        t.fx.backend.update([](fakebackend::BackendState& s) {
            fakebackend::AcceptedSale sale;
            sale.orderId = "ord_acct";
            sale.orderNumber = "ORD-9";
            sale.payload = Json::parse(R"({"invoice_number":"BLR01-T1-000009","customer_account_id":"acc_lakshmi",
                "items":[],"totals":{"total_minor":300},"payments":[{"method":"cash","amount_minor":200},
                {"method":"on_account","amount_minor":100}]})");
            sale.payload["created_at"] = fakebackend::wire::isoUtc(fakebackend::Clock::now());
            s.acceptedSales["evt_acct"] = sale;
            s.acceptedOrder.push_back("evt_acct");
            s.accountReceipts.push_back({{"id", "rcp_1"}, {"customer_account_id", "acc_lakshmi"}, {"amount_minor", 150}});
        });
        all = invoices(std::nullopt);
        QVERIFY(all["BLR01-T1-000009"]["so_number"].is_null());
        QCOMPARE(all["BLR01-T1-000009"]["balance_minor"].get<qint64>(), 100);
        QCOMPARE(all["BLR01-T1-000009"]["payment_state"].get<std::string>(), std::string("part_paid"));
        QCOMPARE(all[number]["balance_minor"].get<qint64>(), total - 150);
        QCOMPARE(all[number]["payment_state"].get<std::string>(), std::string("part_paid"));
    }

    // The demo's manager sees every page and action the till has: she holds
    // every permission string the till checks.
    void theDemoManagerHoldsEveryPermission()
    {
        OnlineReads t;
        const CashierSync cashiers = await(t.fx.api->cashiers());
        const auto manager = std::find_if(cashiers.cashiers.begin(), cashiers.cashiers.end(),
            [](const ServerCashier& c) { return c.name == QStringLiteral("Asha Rao"); });
        QVERIFY(manager != cashiers.cashiers.end());
        QStringList missing;
        for (const QString& right : tillPermissionStrings()) {
            if (!manager->permissions.contains(right)) {
                missing.append(right);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // The demo manager signs in and may order, approve, receive, pay and
    // return goods and add or change a supplier; the office takes each.
    void theDemoManagerMayBuy()
    {
        OnlineReads t;
        const CashierSync cashiers = await(t.fx.api->cashiers());
        const auto manager = std::find_if(cashiers.cashiers.begin(), cashiers.cashiers.end(),
            [](const ServerCashier& c) { return c.name == QStringLiteral("Asha Rao"); });
        QVERIFY(manager != cashiers.cashiers.end());
        const std::shared_ptr<AppDb> db = t.container.read(dbProvider);
        await(db->replaceCashiers(cashiers.cashiers));
        const LoginResult login = await(t.container.read(sessionControllerProvider)->login(manager->id, QStringLiteral("123456")));
        QVERIFY(std::holds_alternative<LoginOk>(login));
        for (const char* right : {"procurement:create", "procurement:approve", "procurement:receive", "procurement:pay",
                 "procurement:return", "suppliers:create", "suppliers:update"}) {
            QVERIFY2(canDo(t.container, QString::fromLatin1(right)), right);
        }
        QVERIFY(purchaseSteps(QStringLiteral("DRAFT"), manager->permissions).contains(PurchaseStep::approve));
        QVERIFY(purchaseSteps(QStringLiteral("APPROVED"), manager->permissions).contains(PurchaseStep::receive));

        const QString who = manager->id;
        BackOfficeRequest order;
        order.body = Json{{"supplier_id", "sup_po_demo_1"}, {"cashier_id", who.toStdString()},
            {"lines",
                Json::array({Json{{"variant_id", "var_salt_1kg"}, {"quantity", 10}, {"unit_cost_minor", 2200},
                    {"tax_rate_bps", 0}}})}};
        order.idempotencyKey = QStringLiteral("po-key-1");
        const Json created = *await(t.fx.api->backOffice("POST", QStringLiteral("/purchases"), order));
        const QString id = QString::fromStdString(created["id"].get<std::string>());
        BackOfficeRequest approve;
        approve.body = Json{{"cashier_id", who.toStdString()}};
        await(t.fx.api->backOffice("POST", QStringLiteral("/purchases/%1/approve").arg(id), approve));
        BackOfficeRequest receive;
        receive.body = Json{{"cashier_id", who.toStdString()},
            {"lines", Json::array({Json{{"po_item_id", created["items"][0]["id"]}, {"quantity", 10}}})}};
        receive.idempotencyKey = QStringLiteral("grn-key-1");
        const Json received = *await(t.fx.api->backOffice("POST", QStringLiteral("/purchases/%1/receive").arg(id), receive));
        QCOMPARE(received["purchase"]["status"].get<std::string>(), std::string("RECEIVED"));
        BackOfficeRequest supplier;
        supplier.body = Json{{"cashier_id", who.toStdString()}, {"name", "Nandi Agencies"}};
        supplier.idempotencyKey = QStringLiteral("sup-key-1");
        const Json added = *await(t.fx.api->backOffice("POST", QStringLiteral("/suppliers"), supplier));
        QCOMPARE(added["status"].get<std::string>(), std::string("active"));
    }

    // The inventory counts an item out of stock (the two without stock
    // rows) or at its reorder level (paneer at 5 of 10) as low; so does the
    // dashboard.
    void lowStockAgreesWithTheInventory()
    {
        OnlineReads t;
        t.fx.backend.update([](fakebackend::BackendState& s) { s.stock["var_paneer_200"]["available"] = 5; });
        const std::shared_ptr<AppDb> db = t.container.read(dbProvider);
        const CatalogPage catalog = await(t.fx.api->catalog(std::nullopt, 0));
        const StockPage stock = await(t.fx.api->stock(std::nullopt, std::nullopt));
        QVERIFY(!stock.nextCursor);
        await(db->replaceCatalog(catalog.items, catalog.version));
        await(db->applyStock(stock.items, true, stock.nextSince));
        auto inventory = t.container.watch(inventoryProvider);
        POS_TRY_VERIFY(inventory->state().hasValue() && inventory->state().value->size() == catalog.items.size());
        const qint64 low = InventoryFigures::of(*inventory->state().value).lowStock;
        QCOMPARE(low, 3);
        QCOMPARE(DashboardData::fromJson(await(t.fx.api->dashboard())).lowStockItems, low);
    }

    // A catalog of 100,000 items: the dashboard still answers.
    void dashboardAnswersOverALargeCatalog()
    {
        test::BackendFixture f;
        f.signIn();
        f.backend.seedLargeCatalog(100000);
        test::PendingTask<Json> answer(f.api->dashboard());
        QVERIFY(answer.wait());
        const DashboardData figures = DashboardData::fromJson(answer.value());
        QCOMPARE(figures.lowStockItems, 0);
        QVERIFY(figures.inventoryValueMinor > 0);
    }
};

POS_TEST_MAIN(DemoOfficeTest)
#include "demo_office_test.moc"
