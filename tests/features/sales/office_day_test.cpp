#include "features/dashboard/dashboard_data.h"
#include "features/reports/report_data.h"
#include "models/sales_data.h"
#include "models/transfer/account_credit.h"
#include "support/online_reads.h"
#include "support/test_main.h"
#include "utils/price_bill.h"

#include <QTest>

// A whole shop day against the demo office, over real HTTP: bills, a
// return, an exchange, a goods receipt and a handover on account. Every
// page that shows a figure reads the same figure.

using namespace pos;
using test::await;
using test::OnlineReads;

namespace {

const char* const kShopperPhone = "+919812300001";
const char* const kOtherPhone = "+919812300002";
const char* const kLakshmiPhone = "+918022334455";

// A bill of one line as the till uploads it, made now.
Json officeDayBill(const std::string& event, const std::string& invoice, const char* variant, long long qty, long long unitMinor,
    long long taxMinor, Json customer, Json payments, Json accountId = Json())
{
    const long long total = qty * unitMinor;
    Json bill = {{"event_id", event}, {"invoice_number", invoice},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
        {"customer", std::move(customer)},
        {"items",
            Json::array({Json{{"variant_id", variant}, {"sku", variant}, {"quantity", qty}, {"unit_price_minor", unitMinor},
                {"discount_minor", 0}, {"tax_rate_bps", 500}, {"tax_minor", taxMinor}, {"line_total_minor", total}}})},
        {"totals",
            {{"subtotal_minor", total - taxMinor}, {"discount_minor", 0}, {"tax_minor", taxMinor}, {"total_minor", total}}},
        {"payments", std::move(payments)}};
    if (!accountId.is_null()) {
        bill["customer_account_id"] = accountId;
    }
    return bill;
}

Json officeDayPay(const char* method, long long amount) { return {{"method", method}, {"amount_minor", amount}}; }

BackOfficeRequest officeDayPost(Json body)
{
    BackOfficeRequest request;
    request.body = std::move(body);
    return request;
}

std::string officeDayOrderId(OnlineReads& t, const char* invoice)
{
    return await(t.fx.api->returnBill(QString::fromLatin1(invoice)))["order_id"].get<std::string>();
}

qint64 officeDaySum(const QList<PaymentShare>& shares)
{
    qint64 sum = 0;
    for (const PaymentShare& s : shares) {
        sum += s.amountMinor;
    }
    return sum;
}

qint64 officeDaySum(const QList<std::pair<PaymentMethod, qint64>>& modes)
{
    qint64 sum = 0;
    for (const auto& [method, amount] : modes) {
        sum += amount;
    }
    return sum;
}

} // namespace

class OfficeDayTest : public QObject {
    Q_OBJECT

private slots:
    void aDayReadsTheSameOnEveryPage()
    {
        OnlineReads t;
        const qint64 owedBefore = await(t.fx.api->accountCredit(QStringLiteral("acc_lakshmi"))).outstandingMinor;

        // Two shoppers new to the shop, and Lakshmi Hotel on its account.
        const auto uploaded = await(t.fx.api->uploadSales({officeDayBill("evt_d1", "BLR01-T1-000101", "var_sugar_1kg", 4, 5200,
                                                               992, {{"name", "Ravi Shetty"}, {"phone", kShopperPhone}},
                                                               Json::array({officeDayPay("cash", 20800)})),
            officeDayBill("evt_d2", "BLR01-T1-000102", "var_tea_250", 2, 14500, 1381, {{"name", nullptr}, {"phone", kOtherPhone}},
                Json::array({officeDayPay("card", 20000), officeDayPay("upi", 9000)})),
            officeDayBill("evt_d3", "BLR01-T1-000103", "var_oil_1l", 2, 15500, 1476,
                {{"name", "Lakshmi Hotel"}, {"phone", kLakshmiPhone}}, Json::array({officeDayPay("on_account", 31000)}),
                "acc_lakshmi")}));
        QCOMPARE(uploaded.size(), 3);

        // One sugar back for cash: a quarter of the line.
        const Json returned = await(t.fx.api->takeReturn(
            {{"event_id", "ret_d1"}, {"order_id", officeDayOrderId(t, "BLR01-T1-000101")}, {"kind", "return"},
                {"items",
                    Json::array({Json{{"order_item_id", officeDayOrderId(t, "BLR01-T1-000101") + "-1"}, {"quantity", 1},
                        {"disposition", "RESTOCK"}}})},
                {"reason_code", "damaged"}, {"refund_mode", "cash"}}));
        const long long returnCredit = returned["credit_minor"].get<long long>();
        QCOMPARE(returnCredit, 5200);

        // Both teas exchanged for one sugar: the credit pays for it all, and
        // the rest goes back in cash. The replacement carries no payment
        // row, as the till sends it.
        const Json replacement = officeDayBill("evt_d4", "BLR01-T1-000104", "var_sugar_1kg", 1, 5200, 248,
            {{"name", nullptr}, {"phone", kOtherPhone}}, Json::array());
        const Json exchanged = await(t.fx.api->takeReturn(
            {{"event_id", "ret_d2"}, {"order_id", officeDayOrderId(t, "BLR01-T1-000102")}, {"kind", "exchange"},
                {"items",
                    Json::array({Json{{"order_item_id", officeDayOrderId(t, "BLR01-T1-000102") + "-1"}, {"quantity", 2},
                        {"disposition", "RESTOCK"}}})},
                {"reason_code", "other"}, {"refund_mode", "cash"}, {"exchange", replacement}}));
        const long long exchangeCredit = exchanged["credit_minor"].get<long long>();
        QCOMPARE(exchangeCredit, 29000);
        QCOMPARE(exchanged["refund_minor"].get<long long>(), 29000 - 5200);

        // The goods of a purchase order come in: 20 salt at 24.00 is 480.00.
        BackOfficeRequest receive;
        receive.body
            = Json{{"cashier_id", "usr_1"}, {"lines", Json::array({Json{{"po_item_id", "po_demo_1_l1"}, {"quantity", 20}}})}};
        receive.idempotencyKey = QStringLiteral("grn-day-1");
        await(t.fx.api->backOffice("POST", QStringLiteral("/purchases/po_demo_1/receive"), receive));

        // The hotel's order handed over, all of it on its account.
        const Json handover = await(t.fx.api->dispatchSalesOrder(
            QStringLiteral("so_001"), Json::parse(R"({"cashier_id":"usr_1","seen_updated_at":"2026-12-14T05:30:00Z",
                "lines":[{"item_id":"soi_001","quantity":20},{"item_id":"soi_002","quantity":10}],"payments":[]})")));
        const qint64 handedOver = handover["total_minor"].get<qint64>();

        // Today's sales: the bills less what came back, the replacement
        // counted as a bill.
        const qint64 net = 20800 + 29000 + 31000 + 5200 - returnCredit - exchangeCredit;
        const DashboardData dash = DashboardData::fromJson(await(t.fx.api->dashboard()));
        const ReportData report
            = ReportData::fromJson(await(t.fx.api->report(std::nullopt, QStringLiteral("today"), std::nullopt)));
        QCOMPARE(dash.today.salesMinor, net);
        QCOMPARE(report.totals.salesMinor, net);
        QCOMPARE(officeDaySum(dash.todayPayments), net);
        QCOMPARE(officeDaySum(report.paymentModes), net);
        QCOMPARE(dash.today.orders, 4);
        QCOMPARE(report.totals.orders, 4);
        QCOMPARE(dash.daily.last().salesMinor, net);
        // Cash: the sugar bill less both cash refunds.
        QCOMPARE(report.paymentModes.first(), (std::pair{PaymentMethod::cash, qint64(20800 - 5200 - (29000 - 5200))}));

        // The replacement is paid by the credit on every page.
        const SalesData history
            = SalesData::fromJson(await(t.fx.api->orders(OrderQuery{QStringLiteral("today"), QString(), std::nullopt})));
        QMap<QString, QString> status;
        for (const auto& row : history.orders) {
            status.insert(row.number, row.paymentStatus);
        }
        QCOMPARE(status.value(QStringLiteral("BLR01-T1-000104")), QStringLiteral("paid"));
        QCOMPARE(status.value(QStringLiteral("BLR01-T1-000103")), QStringLiteral("pending"));
        for (const DashBill& bill : dash.recentBills) {
            QVERIFY2(bill.payment.has_value(), qPrintable(bill.number));
        }

        // The customers the dashboard counts are on the customers page.
        QCOMPARE(dash.today.customers, 3);
        const Json customers = await(t.fx.api->customers(QString(), std::nullopt));
        QStringList phones;
        for (const Json& c : customers["customers"]) {
            phones << QString::fromStdString(c.value("phone", std::string()));
        }
        for (const char* phone : {kShopperPhone, kOtherPhone, kLakshmiPhone}) {
            QVERIFY2(phones.contains(QString::fromLatin1(phone)), phone);
        }
        const Json shopper = await(t.fx.api->customers(QString::fromLatin1(kShopperPhone), std::nullopt))["customers"][0];
        QCOMPARE(shopper["total_orders"].get<qint64>(), 1);
        QCOMPARE(shopper["total_spent_minor"].get<qint64>(), 20800 - returnCredit);

        // The supplier owes what its bills say.
        const Json supplier = await(t.fx.api->supplierDetail(QStringLiteral("sup_po_demo_1")));
        QCOMPARE(supplier["outstanding_minor"].get<qint64>(), 48000);

        // The account owes the bill and the handover, wherever it is read.
        const qint64 owed = owedBefore + 31000 + handedOver;
        QCOMPARE(await(t.fx.api->accountCredit(QStringLiteral("acc_lakshmi"))).outstandingMinor, owed);
        const Json account = *await(t.fx.api->backOffice("GET", QStringLiteral("/customer-accounts/acc_lakshmi")));
        QCOMPARE(account["statement"]["entries"].back()["balance_minor"].get<qint64>(), owed);
        const Json hotel = await(t.fx.api->customerDetail(QStringLiteral("cus_003")));
        QCOMPARE(hotel["business"]["credit"]["outstanding_minor"].get<qint64>(), owed);
        const Json order = await(t.fx.api->salesOrderDetail(QStringLiteral("so_002")));
        QCOMPARE(order["credit"]["outstanding_minor"].get<qint64>(), owed);
    }

    // The GST of a handover is worked out line by line as the quote and the
    // till's own pricing work it out.
    void aHandoverTaxesItsLinesAsTheQuoteDid()
    {
        OnlineReads t;
        // Six bottles: 4428.57 paise of GST, rounded to 4429 as the till does.
        for (const long long oil : {1, 6, 7, 11}) {
            const Json quote = *await(t.fx.api->backOffice("POST", QStringLiteral("/wholesale/quote"),
                officeDayPost({{"customer_account_id", "acc_lakshmi"},
                    {"items", Json::array({Json{{"variant_id", "var_oil_1l"}, {"quantity", oil}}})}})));
            const qint64 unit = quote["lines"][0]["unit_price_minor"].get<qint64>();
            const PricedBill till = priceBill({PricingLine{unit, int(oil), 500, 0}}, true);
            QCOMPARE(quote["tax_minor"].get<qint64>(), till.taxMinor);
        }
        const Json created = *await(t.fx.api->backOffice("POST", QStringLiteral("/sales-orders"),
            officeDayPost({{"kind", "order"}, {"customer_account_id", "acc_lakshmi"},
                {"lines", Json::array({Json{{"variant_id", "var_oil_1l"}, {"quantity", 6}}})}})));
        const QString id = QString::fromStdString(created["id"].get<std::string>());
        await(t.fx.api->backOffice("POST", QStringLiteral("/sales-orders/%1/confirm").arg(id)));
        const Json order = await(t.fx.api->salesOrderDetail(id));
        const Json handover = await(t.fx.api->dispatchSalesOrder(id,
            Json{{"cashier_id", "usr_1"}, {"seen_updated_at", order["updated_at"]},
                {"lines", Json::array({Json{{"item_id", order["items"][0]["id"]}, {"quantity", 6}}})},
                {"payments", Json::array()}}));
        const PricedBill till = priceBill({PricingLine{15500, 6, 500, 0}}, true);
        QCOMPARE(handover["tax_minor"].get<qint64>(), till.taxMinor);
        QCOMPARE(handover["total_minor"].get<qint64>(), till.totalMinor);
    }
};

POS_TEST_MAIN(OfficeDayTest)
#include "office_day_test.moc"
