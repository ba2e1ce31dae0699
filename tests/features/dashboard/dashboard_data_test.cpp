/*
 * Checks the dashboard's figures against their sources: the server's JSON answer, the till's
 * stored sales and catalogue, and the two added together. Each test gets a new folder, backend
 * fixture and database with the clock at 13:00 on 15 January 2026, seeds what it needs, forces the
 * server's answer where one matters and compares the result. Parsing, reading stored sales,
 * summing the catalogue and merging are also tested on their own, which helps to place a wrong
 * total. DashboardNotifier is driven by moving the fixture's clock and changing its sources. The
 * seed data is shared between tests, so changing one amount there shifts expected numbers in
 * several of them.
 */
#include "core/db/app_db.h"
#include "features/dashboard/catalog_figures.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/sales/local_sales.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"

#include <QTemporaryDir>
#include <QtTest>

#include "features/dashboard/sales_seed.h"
#include "support/backend_fixture.h"
#include "support/db_support.h"
#include "support/shop_data.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::SeedSale;

namespace {

// Gives a time in the local zone, which initTestCase() sets to India's; expected values written
// with it are therefore shop time, not UTC.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// A Thursday, so the current week began on Monday 12 January and the current month on the 1st. The
// expected daily, weekly and monthly points are worked out from this date.
const QDateTime kNow = at(2026, 1, 15, 13, 0);

// The answer the server gives for 15 January, with two bills and one product.
Json serverAnswer()
{
    // Thirty points, oldest first, from 17 December to 15 January. The order matters because the
    // tests take the last point as today.
    Json daily = Json::array();
    for (int n = 29; n >= 0; --n) {
        daily.push_back({{"date", QDate(2026, 1, 15).addDays(-n).toString(Qt::ISODate).toStdString()}, {"sales_minor", 1000}});
    }
    // The two bills differ on purpose: B-2 has a UTC time and a null customer, B-1 a time without
    // a zone, an empty customer and a null payment. The negative inventory value is deliberate
    // too.
    return Json{{"today", {{"sales_minor", 50000}, {"orders", 4}, {"customers", 2}}},
        {"yesterday", {{"sales_minor", 40000}, {"orders", 3}, {"customers", 1}}}, {"date", "2026-01-15"},
        {"inventory_value_minor", -500}, {"low_stock_items", 3}, {"pending_returns", 2}, {"daily", daily},
        {"weekly", Json::array({{{"date", "2026-01-12"}, {"sales_minor", 7000}}})},
        {"monthly", Json::array({{{"date", "2026-01-01"}, {"sales_minor", 9000}}})},
        {"payment_methods_today",
            Json::array({{{"method", "cash"}, {"amount_minor", 30000}}, {{"method", "card"}, {"amount_minor", 20000}}})},
        {"recent_bills",
            Json::array({{{"number", "B-2"}, {"placed_at", "2026-01-15T06:00:00Z"}, {"customer", nullptr}, {"items", 2},
                             {"total_minor", 20000}, {"payment", "card"}},
                {{"number", "B-1"}, {"placed_at", "2026-01-15T10:00:00"}, {"customer", ""}, {"items", 1}, {"total_minor", 30000},
                    {"payment", nullptr}}})},
        {"top_products", Json::array({{{"variant_id", "tea"}, {"name", "Tea"}, {"quantity", 1}, {"sales_minor", 5000}}})},
        {"top_products_days", 30}};
}

// Drops the time of day so that a series can be compared with plain calendar dates; the order of
// the points is kept.
QList<QDate> datesOf(const QList<SalesPoint>& points)
{
    QList<QDate> out;
    for (const SalesPoint& p : points) {
        out << p.date.date();
    }
    return out;
}

// Keeps the order of the bills, so comparing the result checks the sorting as well as which bills
// are listed.
QStringList numbersOf(const QList<DashBill>& bills)
{
    QStringList out;
    for (const DashBill& b : bills) {
        out << b.number;
    }
    return out;
}

// Takes the place of the terminal's state in the notifier test. Adding one gives a value unlike
// the one before, so a bump is a real change of state.
class Counter : public StateNotifier<int> {
public:
    void bump() { setState(state() + 1); }
};

} // namespace

class DashboardDataTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The database is opened through this fixture and lies in the folder above, hence the order in
    // init() and the reverse order in cleanup().
    std::unique_ptr<test::BackendFixture> fx;
    std::shared_ptr<AppDb> db;

    void seed(const QList<SeedSale>& sales)
    {
        const auto write = [sales](Connection& c) {
            for (const SeedSale& s : sales) {
                test::seedSaleIn(c, s);
            }
        };
        test::transactNow(*db, write);
    }

    // Tea 50.00 (10 left, reorder at 12), rice 100.00 (5 left, no reorder
    // level), soap 50.00 without a stock row.
    void seedCatalog()
    {
        await(db->replaceCatalog({test::shop::item("tea", "Tea", 5000, {}, true),
                                     test::shop::item("rice", "Rice", 10000, {}, true), test::shop::item("soap", "Soap", 5000)},
            1));
        // Tea is at or below its reorder level before anything is sold (10 against 12), so it
        // counts as low with or without the unsent sales. Rice has no level and so is not counted,
        // however few are left.
        StockLevel tea{QStringLiteral("tea"), 10, 0, 0, 12, kNow};
        StockLevel rice{QStringLiteral("rice"), 5, 0, 0, std::nullopt, kNow};
        await(db->applyStock({tea, rice}, true, kNow));
    }

    // The day of 15 January seen from this till.
    void seedShopDay()
    {
        using L = SeedSale::Line;
        // Each sale gives number, time, total, upload status, customer name, phone, lines,
        // payments and whether it was uploaded. Totals and lines need not agree: INV-2 totals
        // 30000 but its lines add up to 15000, which shows that the day's sales use the total and
        // the best sellers use the lines. INV-7 is refused and must count nowhere; INV-8 falls one
        // day before the oldest month shown.
        seed({
            {"INV-1", at(2026, 1, 15, 10), 10000, "pending", "  Ravi  ", "9876543210", {L{"soap", "Soap", 2, 10000}},
                {{"card", 10000}}},
            {"INV-2", at(2026, 1, 15, 11), 30000, "pending", std::nullopt, "9876543210",
                {L{"tea", "Tea", 1, 5000}, L{"rice", "Rice", 1, 10000}}, {{"cash", 10000}, {"upi", 20000}}},
            {"INV-3", at(2026, 1, 15, 12), 5000, "sent", "   ", std::nullopt, {L{"tea", "Tea", 1, 5000}}, {}, true},
            {"INV-4", at(2026, 1, 15, 12, 30), 7000, "sent", "Kaveri", "9000000001", {L{"rice", "Rice", 1, 7000}},
                {{"on_account", 7000}}, true},
            {"INV-5", at(2026, 1, 14, 18), 20000, "sent", std::nullopt, "9000000002", {L{"tea", "Tea", 4, 20000}},
                {{"card", 20000}}, true},
            {"INV-6", at(2025, 12, 1, 9), 40000, "sent", std::nullopt, std::nullopt, {L{"rice", "Rice", 1, 40000}},
                {{"cash", 40000}}, true},
            {"INV-7", at(2026, 1, 15, 12, 45), 99900, "rejected", std::nullopt, std::nullopt, {L{"tea", "Tea", 9, 99900}},
                {{"card", 99900}}},
            {"INV-8", at(2025, 1, 31, 9), 12345, "sent", std::nullopt, std::nullopt, {}, {{"cash", 12345}}, true},
            {"INV-9", at(2026, 1, 15, 12, 50), 5000, "pending", std::nullopt, std::nullopt, {L{"bag", "Bag", 1, 5000}},
                {{"card", 3000}, {"card", 2000}}},
        });
    }

    DashboardData build()
    {
        // The fixture owns the clock, so the shared pointer gets a deleter that does nothing; a
        // normal one would delete a member of the fixture.
        return await(buildDashboard(db.get(), fx->sharedApi(), std::shared_ptr<Clock>(&fx->clock, [](Clock*) {})));
    }

    void forceDashboard(int status, const Json& body, int times = 1)
    {
        fx->backend.forceAnswer("GET", "/terminal/dashboard", status, body, times);
    }

private slots:
    void initTestCase()
    {
        // Bills in UTC show in the shop's time.
        qputenv("TZ", "Asia/Kolkata");
        // The C library may go on using the zone it read earlier; tzset() makes it read the
        // changed TZ.
        tzset();
    }

    // Runs before each test function and each data row, so sales and forced answers do not carry
    // over from one row to the next.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        fx = std::make_unique<test::BackendFixture>();
        fx->clock.set(kNow);
        fx->signIn();
        db = fx->openDb(dir->path());
    }

    void cleanup()
    {
        // The database goes first, while its folder still exists, and the folder last, since
        // QTemporaryDir deletes its contents when destroyed.
        db.reset();
        fx.reset();
        dir.reset();
    }

    void paymentMethodsByCode_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<PaymentMethod>>("method");
        QTest::newRow("cash") << std::optional<QString>("cash") << std::optional(PaymentMethod::cash);
        QTest::newRow("card") << std::optional<QString>("card") << std::optional(PaymentMethod::card);
        QTest::newRow("upi") << std::optional<QString>("upi") << std::optional(PaymentMethod::upi);
        QTest::newRow("split") << std::optional<QString>("split") << std::optional(PaymentMethod::split);
        // A code without a method of its own becomes "other" instead of failing, so new codes from
        // the server do not break the dashboard.
        QTest::newRow("on_account") << std::optional<QString>("on_account") << std::optional(PaymentMethod::other);
        QTest::newRow("case counts") << std::optional<QString>("Card") << std::optional(PaymentMethod::other);
        // No code stays no method. That differs from "other": an unpaid bill shows no payment at
        // all.
        QTest::newRow("none") << std::optional<QString>() << std::optional<PaymentMethod>();
    }
    void paymentMethodsByCode()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<PaymentMethod>, method);
        QCOMPARE(paymentMethodOf(code), method);
    }

    void emptyFiguresEndAtNow()
    {
        const DashboardData d = DashboardData::empty(kNow, 75000, 1);
        // Today is one of the 30 days, so the first is 29 days back: 15 January less 29 is 17
        // December. The points lie at midnight, although now is 13:00.
        QCOMPARE(d.daily.size(), 30);
        QCOMPARE(d.daily.first().date, at(2025, 12, 17));
        QCOMPARE(d.daily.last().date, at(2026, 1, 15));
        QList<QDate> mondays;
        for (int n = 11; n >= 0; --n) {
            // Twelve Mondays including the current one, so the oldest is 77 days before 12
            // January, which is 27 October.
            mondays << QDate(2026, 1, 12).addDays(-7 * n);
        }
        QCOMPARE(datesOf(d.weekly), mondays);
        QCOMPARE(d.weekly.first().date.date(), QDate(2025, 10, 27));
        QList<QDate> months;
        // Months 2 to 12 are February to December 2025, and 13 stands for January 2026: twelve
        // months ending with the current one.
        for (int m = 2; m <= 13; ++m) {
            months << QDate(m <= 12 ? 2025 : 2026, m <= 12 ? m : 1, 1);
        }
        QCOMPARE(datesOf(d.monthly), months);
        QVERIFY(!d.fromServer);
        QCOMPARE(d.topProductsDays, 30);
        QCOMPARE(d.date, QDate(2026, 1, 15));
        // A Sunday belongs to the week of the Monday before it.
        QCOMPARE(DashboardData::weekStart(QDate(2026, 1, 18)), QDate(2026, 1, 12));
        // A Monday is the start of its own week and must not slip back seven days.
        QCOMPARE(DashboardData::weekStart(QDate(2026, 1, 12)), QDate(2026, 1, 12));
    }

    void readsTheServersAnswer()
    {
        const DashboardData d = DashboardData::fromJson(serverAnswer());
        QVERIFY(d.fromServer);
        QCOMPARE(d.today, (DayFigures{50000, 4, 2}));
        QCOMPARE(d.date, QDate(2026, 1, 15));
        // A value below zero is passed on as it is, not raised to zero; unsent sales of goods
        // without stock can push the figure down.
        QCOMPARE(d.inventoryValueMinor, -500);
        QCOMPARE(d.pendingReturns, 2);
        QCOMPARE(d.daily.last().date, at(2026, 1, 15));
        QCOMPARE(d.recentBills[0].placedAt, at(2026, 1, 15, 11, 30)); // 06:00 UTC
        // Only null turns into the walk-in name here. The empty string of the second bill stays
        // empty.
        QCOMPARE(d.recentBills[0].customer, QStringLiteral("Walk-in Customer"));
        QCOMPARE(d.recentBills[1].customer, QString());
        // A time without a zone is read as shop time, so 10:00 stays 10:00, while the bill marked
        // Z moves by five and a half hours.
        QCOMPARE(d.recentBills[1].placedAt, at(2026, 1, 15, 10));
        QCOMPARE(d.recentBills[1].payment, std::nullopt);
        QCOMPARE(d.todayPayments, (QList<PaymentShare>{{PaymentMethod::cash, 30000}, {PaymentMethod::card, 20000}}));

        // A later entry of the same method replaces the earlier one.
        Json twice = serverAnswer();
        // Both on_account and voucher map to "other". The result is 300, not 400, and it keeps the
        // place of the first entry, ahead of cash.
        twice["payment_methods_today"] = Json::array({{{"method", "on_account"}, {"amount_minor", 100}},
            {{"method", "cash"}, {"amount_minor", 5}}, {{"method", "voucher"}, {"amount_minor", 300}}});
        QCOMPARE(DashboardData::fromJson(twice).todayPayments,
            (QList<PaymentShare>{{PaymentMethod::other, 300}, {PaymentMethod::cash, 5}}));
    }

    void refusesAnAnswerOfAnotherShape_data()
    {
        // The path is a JSON pointer without its leading slash; a number in it is an index into a
        // list.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value"); // JSON; empty removes the key
        QTest::newRow("no today") << "today"
                                  << "";
        QTest::newRow("orders as text") << "today/orders"
                                        << "\"4\"";
        QTest::newRow("no date") << "date"
                                 << "";
        QTest::newRow("date not a date") << "date"
                                         << "\"soon\"";
        // Amounts are whole minor units, so a fraction is refused and not cut down to 1.
        QTest::newRow("inventory as real") << "inventory_value_minor"
                                           << "1.5";
        QTest::newRow("no pending returns") << "pending_returns"
                                            << "";
        QTest::newRow("weekly not a list") << "weekly"
                                           << "{}";
        QTest::newRow("point without sales") << "daily/0/sales_minor"
                                             << "";
        // Null is refused for a payment method's share, whereas a bill's payment may be null, as
        // B-1 shows.
        QTest::newRow("method null") << "payment_methods_today/0/method"
                                     << "null";
        // The key must be present even though its value may be null: a missing customer is an
        // error, a null one is a walk-in.
        QTest::newRow("bill without customer") << "recent_bills/0/customer"
                                               << "";
        QTest::newRow("bill without payment") << "recent_bills/0/payment"
                                              << "";
        QTest::newRow("bill customer a number") << "recent_bills/0/customer"
                                                << "7";
        QTest::newRow("top product without name") << "top_products/0/name"
                                                  << "";
        QTest::newRow("no top products days") << "top_products_days"
                                              << "";
    }
    void refusesAnAnswerOfAnotherShape()
    {
        QFETCH(QString, path);
        QFETCH(QString, value);
        Json answer = serverAnswer();
        const Json::json_pointer pointer("/" + path.toStdString());
        if (value.isEmpty()) {
            // Erasing by name works on objects only, so a row with an empty value must have a path
            // that ends in a key, not in a list index.
            answer[pointer.parent_pointer()].erase(pointer.back());
        } else {
            // Writing through a pointer creates a missing key, so a misspelt path would add a
            // field and leave the answer valid; the check below would then fail.
            answer[pointer] = Json::parse(value.toStdString());
        }
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, DashboardData::fromJson(answer));
    }

    void readsStoredSales()
    {
        seedShopDay();
        // With true, only sales still waiting for upload are read. The refused INV-7 is not among
        // them, although it was never uploaded.
        const QList<LocalSale> pending = await(loadLocalSales(*db, true));
        QStringList numbers;
        for (const LocalSale& s : pending) {
            numbers << s.invoiceNumber;
        }
        // Sorted because this test makes no claim about the order in which the sales are read.
        numbers.sort();
        QCOMPARE(numbers, (QStringList{"INV-1", "INV-2", "INV-9"}));

        const QList<LocalSale> all = await(loadLocalSales(*db, false, at(2025, 2, 1)));
        QCOMPARE(all.size(), 7); // not the rejected one, not the one of January last year
        // Dereferences the match without a check, so it may be asked only for numbers present in
        // the list; INV-7 and INV-8 are not.
        const auto find = [&](const QString& n) {
            return *std::find_if(all.begin(), all.end(), [&](const LocalSale& s) { return s.invoiceNumber == n; });
        };
        const LocalSale split = find("INV-2");
        // Counts pieces, not lines: here one tea and one rice.
        QCOMPARE(split.itemCount, 2);
        QCOMPARE(split.createdAt, at(2026, 1, 15, 11));
        QCOMPARE(split.payments, (QList<LocalPayment>{{"cash", 10000}, {"upi", 20000}}));
        QCOMPARE(split.lines.first(), (LocalLine{"tea", "Tea", 1, 5000}));
        // Two card slips of one sale are one card payment of their sum.
        QCOMPARE(find("INV-9").payments, (QList<LocalPayment>{{"card", 5000}}));
        QCOMPARE(find("INV-3").payments, QList<LocalPayment>{});
        // The stored name comes back with its spaces. Trimming happens later, when the dashboard's
        // bills are made.
        QCOMPARE(find("INV-1").customerName, std::optional<QString>("  Ravi  "));
        QVERIFY(await(loadLocalSales(*db, false, at(2027, 1, 1))).isEmpty());

        // Lines from a day on: an older sale keeps its item count only.
        const auto fromToday = [this](Connection& c) { return readLocalSalesIn(c, false, at(2025, 2, 1), at(2026, 1, 15)); };
        // The first date limits which sales are read, the second which of them bring their lines.
        // INV-5 and INV-6 are older than 15 January and so come without lines, but still with
        // payments and item count.
        const QList<LocalSale> recent = await(db->runInBackground(fromToday));
        QCOMPARE(recent.size(), 7);
        for (const LocalSale& s : recent) {
            const LocalSale whole = find(s.invoiceNumber);
            QCOMPARE(s.itemCount, whole.itemCount);
            QCOMPARE(s.payments, whole.payments);
            QCOMPARE(s.lines, s.createdAt < at(2026, 1, 15) ? QList<LocalLine>{} : whole.lines);
        }
    }

    void catalogFiguresSummedByTheDatabaseMatchTheCatalog()
    {
        seedCatalog();
        seedShopDay();
        // Both ways of computing run in one call on one connection, so they look at the same
        // stored rows.
        const auto both = [](Connection& c) {
            return std::pair{CatalogFigures::readIn(c), CatalogFigures::of(CatalogStore::allEntriesIn(c))};
        };
        const auto [summed, listed] = test::runNow(*db, both);
        // Only waiting sales lower the stock. The tea of INV-3 and INV-5 is already uploaded and
        // that of the refused INV-7 does not count, so just the one from INV-2 comes off. The bag
        // of INV-9 is not in the catalogue and changes nothing.
        QCOMPARE(summed, listed);
        // tea (10 - 1) x 50, rice (5 - 1) x 100, soap without stock 2 unsent
        // x 50 taking 100 off; only tea is at its reorder level.
        QCOMPARE(summed, (CatalogFigures{45000 + 40000 - 10000, 1}));
    }

    void offlineFiguresComeFromTheTill_data()
    {
        // A refusal and a server failure lead to the same result: the figures are built from the
        // till alone.
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 403;
        QTest::newRow("server error") << 500;
    }
    void offlineFiguresComeFromTheTill()
    {
        QFETCH(int, status);
        seedCatalog();
        seedShopDay();
        forceDashboard(status, Json{{"message", "No."}});
        const DashboardData d = build();
        QVERIFY(!d.fromServer);
        QCOMPARE(d.inventoryValueMinor, 75000);
        QCOMPARE(d.lowStockItems, 1);
        // INV-1, 2, 3, 4 and 9 make 10000 + 30000 + 5000 + 7000 + 5000 = 57000. Customers are
        // counted by distinct phone: INV-1 and INV-2 share one, INV-4 has another, and the two
        // sales without a phone add none.
        QCOMPARE(d.today, (DayFigures{57000, 5, 2}));
        // The customer count stays 0 although INV-5 has a phone: stored sales add to yesterday's
        // sales and orders, not to its customers.
        QCOMPARE(d.yesterday, (DayFigures{20000, 1, 0}));
        // Card is INV-1 plus INV-9. INV-2, paid by cash and UPI, goes under split with its whole
        // 30000 and adds nothing to either method; the unpaid INV-3 appears nowhere.
        QCOMPARE(d.todayPayments,
            (QList<PaymentShare>{{PaymentMethod::card, 15000}, {PaymentMethod::split, 30000}, {PaymentMethod::other, 7000}}));
        QCOMPARE(numbersOf(d.recentBills), (QStringList{"INV-9", "INV-4", "INV-3", "INV-2", "INV-1", "INV-5", "INV-6"}));
        QCOMPARE(d.recentBills[2].customer, QStringLiteral("Walk-in Customer"));
        QCOMPARE(d.recentBills[2].payment, std::nullopt);
        QCOMPARE(d.recentBills[4].customer, QStringLiteral("Ravi"));
        QCOMPARE(d.recentBills[0].payment, std::optional(PaymentMethod::card));
        // A bill older than the best sellers' days still counts its items.
        QCOMPARE(d.recentBills[6].items, 1);
        // Ordered by quantity, then by sales: rice and soap both sold 2, and rice leads with
        // 17000. The rice of INV-6 is left out because 1 December lies outside the 30 days.
        QCOMPARE(d.topProducts,
            (QList<DashTopProduct>{
                {"tea", "Tea", 6, 30000}, {"rice", "Rice", 2, 17000}, {"soap", "Soap", 2, 10000}, {"bag", "Bag", 1, 5000}}));
        QCOMPARE(d.daily.last().salesMinor, 57000);
        QCOMPARE(d.daily[28].salesMinor, 20000);
        // The week holds today's 57000 and the 20000 of the 14th; the month has the same sum, as
        // nothing else was sold in January.
        QCOMPARE(d.weekly.last().salesMinor, 77000);
        QCOMPARE(d.weekly[datesOf(d.weekly).indexOf(QDate(2025, 12, 1))].salesMinor, 40000);
        QCOMPARE(d.monthly.last().salesMinor, 77000);
        QCOMPARE(d.monthly[10].salesMinor, 40000);
        QCOMPARE(d.monthly.first().date, at(2025, 2, 1));
        // INV-8 was sold on 31 January 2025, a day too early for the first month, and must not be
        // counted into it.
        QCOMPARE(d.monthly.first().salesMinor, 0);
    }

    void onlineWithoutUnsentSalesKeepsTheServersFigures()
    {
        // An uploaded sale is taken to be in the server's figures already; adding it again would
        // count it twice.
        seed({{"OLD-1", at(2026, 1, 15, 9), 9999, "sent", std::nullopt, std::nullopt, {}, {{"cash", 9999}}, true}});
        forceDashboard(200, serverAnswer());
        QCOMPARE(build(), DashboardData::fromJson(serverAnswer()));
    }

    void onlineAddsTheUnsentSales()
    {
        using L = SeedSale::Line;
        seed({{"INV-1", at(2026, 1, 15, 12), 10000, "pending", "Meena", "9876543210", {L{"soap", "Soap", 2, 10000}},
            {{"card", 6000}, {"card", 4000}}}});
        forceDashboard(200, serverAnswer());
        const DashboardData d = build();
        const DashboardData server = DashboardData::fromJson(serverAnswer());
        QVERIFY(d.fromServer);
        // The sale is added on top of the server's numbers: 50000 + 10000, 4 + 1 orders and 2 + 1
        // customers.
        QCOMPARE(d.today, (DayFigures{60000, 5, 3}));
        QCOMPARE(d.yesterday, server.yesterday);
        // Two card slips count once, as card.
        QCOMPARE(d.todayPayments, (QList<PaymentShare>{{PaymentMethod::cash, 30000}, {PaymentMethod::card, 30000}}));
        // Server and till bills are merged by time: 12:00, then B-2 at 11:30 shop time, then B-1
        // at 10:00.
        QCOMPARE(numbersOf(d.recentBills), (QStringList{"INV-1", "B-2", "B-1"}));
        QCOMPARE(d.topProducts, (QList<DashTopProduct>{{"soap", "Soap", 2, 10000}, {"tea", "Tea", 1, 5000}}));
        // Only the point that covers the sale grows, by 10000 in each series: from 1000 for the
        // day, 7000 for the week and 9000 for the month.
        QCOMPARE(d.daily.last().salesMinor, 11000);
        QCOMPARE(d.weekly.last().salesMinor, 17000);
        QCOMPARE(d.monthly.last().salesMinor, 19000);
        // The server's stock value stands as sent; the unsent soap is not taken off it.
        QCOMPARE(d.inventoryValueMinor, server.inventoryValueMinor);
        QCOMPARE(d.pendingReturns, 2);
    }

    void saleOfAnotherDayAndOlderThanEverySeries()
    {
        const DashboardData base = DashboardData::fromJson(serverAnswer());
        LocalSale old;
        old.invoiceNumber = QStringLiteral("OLD");
        old.createdAt = at(2024, 6, 1, 9);
        old.totalMinor = 777;
        old.lines = {LocalLine{"tea", "Tea", 50, 777}};
        // Merged directly, without a database, since reading from the till would leave out a sale
        // this old. Fifty teas would easily lead the best sellers if the 30-day window were
        // ignored.
        const DashboardData d = base.withSales({old});
        QCOMPARE(d.today, base.today);
        QCOMPARE(d.yesterday, base.yesterday);
        QCOMPARE(d.daily, base.daily);
        QCOMPARE(d.weekly, base.weekly);
        QCOMPARE(d.monthly, base.monthly);
        QCOMPARE(d.topProducts, base.topProducts); // outside the window
        // Recent bills have no age limit in the merge: an old sale is listed as long as there is
        // room, after the newer ones.
        QCOMPARE(numbersOf(d.recentBills), (QStringList{"B-2", "B-1", "OLD"}));
        QCOMPARE(d.recentBills.last().customer, QStringLiteral("Walk-in Customer"));
    }

    void malformedAnswerIsAnError()
    {
        Json answer = serverAnswer();
        answer.erase("date");
        forceDashboard(200, answer);
        // A successful answer that cannot be read is not treated like being offline. The error
        // reaches the caller, and the till's figures are not shown in its place.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, build());
    }

    void rebuildsOnTheMinuteAndOnChanges()
    {
        int builds = 0;
        // The body never suspends and QCoro starts a task at once, so the counter has gone up by
        // the time the call returns. That allows plain comparisons right after a clock step.
        auto count = [&builds]() -> QCoro::Task<DashboardData> {
            ++builds;
            co_return DashboardData::empty(kNow, 0, 0);
        };
        std::unique_ptr<QueryWatch<qint64>> pending = db->watchPendingCount();
        // Wait for the first count before making the notifier; arriving later, it could look like
        // a change and cause an extra build.
        POS_TRY_VERIFY(pending->hasValue());
        Counter terminal;
        std::optional<QDateTime> lastSync;
        // Declared after the watch, the counter and lastSync, so it is destroyed before the things
        // it refers to.
        DashboardNotifier n(count, fx->clock, pending.get(), &terminal, [&lastSync] { return lastSync; });
        QCOMPARE(builds, 1);
        POS_TRY_VERIFY(n.state().hasValue());

        fx->clock.advanceSecs(59);
        QCOMPARE(builds, 1);
        fx->clock.advanceSecs(1);
        QCOMPARE(builds, 2);

        // A terminal row change that leaves the last sync alone builds nothing.
        terminal.bump();
        QCOMPARE(builds, 2);
        // The notifier reads this through its callback when the terminal's state changes, so the
        // bump below is what brings the new value to it.
        lastSync = kNow;
        terminal.bump();
        QCOMPARE(builds, 3);

        // The waiting count goes from 0 to 1. The watch reports this on its own time, hence the
        // comparison that retries.
        seed({{"INV-1", kNow, 100, "pending", std::nullopt, std::nullopt, {}, {}}});
        POS_TRY_COMPARE(builds, 4);
        // Each build has its own minute.
        fx->clock.advanceSecs(59);
        QCOMPARE(builds, 4);
        fx->clock.advanceSecs(1);
        // Builds 2, 3 and 4 all happened at the same clock time, yet the full minute brings one
        // build, not three: a new build replaces the earlier wait.
        QCOMPARE(builds, 5);
    }

    void firstAnswerMalformedLeavesAnError()
    {
        Json answer = serverAnswer();
        answer["daily"] = "none";
        forceDashboard(200, answer, -1);
        auto clock = std::shared_ptr<Clock>(&fx->clock, [](Clock*) {});
        // Without a waiting count or a terminal to follow, no change from those sources can start
        // another build and blur the result.
        DashboardNotifier n([this, clock] { return buildDashboard(db.get(), fx->sharedApi(), clock); }, fx->clock, nullptr,
            nullptr, [] { return std::optional<QDateTime>(); });
        POS_TRY_VERIFY(n.state().hasError());
        // With no earlier figures to fall back on, the state holds the error alone.
        QVERIFY(!n.state().hasValue());
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so its generated moc
// code has to be included after it.
POS_TEST_GUILESS_MAIN(DashboardDataTest)
#include "dashboard_data_test.moc"
