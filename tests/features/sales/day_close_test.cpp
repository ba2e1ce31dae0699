/*
 * Checks the closing of a till's day, from the stored bills to the request that reports it.
 * loadDayTotals adds up the local database, loadCashRefunds asks the backend what went back in
 * cash, withCashRefunds joins the two, and sendDayClose reads the counted cash and posts the
 * result. Amounts are whole paise. A sum that cannot be known or read comes back as an empty
 * optional and not as zero, because zero would pass for a real amount. The database and the
 * backend are made anew for each test by init.
 */
#include "core/db/app_db.h"
#include "features/sales/cash_refunds.h"
#include "features/sales/day_close.h"
#include "features/sales/day_totals.h"
#include "utils/json.h"

#include <QTemporaryDir>
#include <QtTest>

#include "features/dashboard/sales_seed.h"
#include "support/backend_fixture.h"
#include "support/db_support.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::SeedSale;

namespace {

// The time is local, so it depends on the zone set in initTestCase; left out, h, min and s give
// midnight, the start of the day.
QDateTime dayCloseAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// A return of today as the backend keeps it, booked at the backend's terminal.
Json todaysReturn(const std::string& id, const char* mode, long long refund, const char* terminal = "term_blr01_t1")
{
    // Stamped with the current time because the read asks for period=today; a fixed date would
    // drop out of it.
    return Json{{"id", id}, {"return_number", "RET-" + id}, {"kind", "return"}, {"status", "completed"}, {"source", "pos"},
        {"reason_code", "damaged"}, {"refund_mode", mode}, {"refund_minor", refund},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}, {"bill_number", "B-1"},
        {"order_placed_at", "2026-01-01T10:00:00Z"}, {"terminal_id", terminal}};
}

} // namespace

class DayCloseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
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

private slots:
    void initTestCase()
    {
        // The day is the shop's: midnight in India.
        qputenv("TZ", "Asia/Kolkata");
        // The C library keeps the zone it read earlier, so tzset makes it take the new TZ. This
        // has to come before the first local QDateTime, or midnight would fall elsewhere and move
        // bills to another day.
        tzset();
    }

    // QtTest runs this before each test and again for each data row, so bills, returns and forced
    // answers do not carry over.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        fx = std::make_unique<test::BackendFixture>();
        fx->signIn();
        db = fx->openDb(dir->path());
    }

    void cleanup()
    {
        // Reverse of init: the database lives in dir and was opened through fx, so it is let go
        // before both.
        db.reset();
        fx.reset();
        dir.reset();
    }

    void dayTotalsCountTheDayOfThisTill()
    {
        // A and G stand on the first and last second of the 15th, B and C one second outside it. D
        // lies within the day but is rejected, so A, E, F, G and H make the 5 bills.
        seed({
            {"A-MIDNIGHT", dayCloseAt(2026, 1, 15, 0, 0, 0), 1000, "sent", {}, {}, {}, {{"cash", 1000}}, true},
            {"B-BEFORE", dayCloseAt(2026, 1, 14, 23, 59, 59), 9000, "sent", {}, {}, {}, {{"cash", 9000}}, true},
            {"C-NEXT", dayCloseAt(2026, 1, 16, 0, 0, 0), 9000, "pending", {}, {}, {}, {{"cash", 9000}}},
            {"D-REJECTED", dayCloseAt(2026, 1, 15, 10), 7700, "rejected", {}, {}, {}, {{"card", 7700}}},
            {"E-ACCOUNT", dayCloseAt(2026, 1, 15, 11), 1000, "pending", {}, {}, {}, {{"on_account", 1000}}},
            {"F-WALLET", dayCloseAt(2026, 1, 15, 12), 3000, "sent", {}, {}, {}, {{"wallet", 1200}, {"upi", 1800}}, true},
            // One bill split into two cash rows: both are in the drawer.
            {"G-SPLIT", dayCloseAt(2026, 1, 15, 23, 59, 59), 5000, "pending", {}, {}, {}, {{"cash", 2000}, {"cash", 3000}}},
            {"H-CARD", dayCloseAt(2026, 1, 15, 13), 400, "sent", {}, {}, {}, {{"card", 400}}, true},
            // Left pending from the day before: still unsent today.
            {"I-OLD", dayCloseAt(2026, 1, 10, 9), 100, "pending", {}, {}, {}, {{"cash", 100}}},
        });
        const DayTotals t = await(loadDayTotals(*db, dayCloseAt(2026, 1, 15, 18, 30)));
        QCOMPARE(t.day, dayCloseAt(2026, 1, 15));
        QCOMPARE(t.bills, 5);
        QCOMPARE(t.totalMinor, 1000 + 1000 + 3000 + 5000 + 400);
        QCOMPARE(t.cashMinor, 1000 + 5000);
        QCOMPARE(t.cardMinor, 400);
        QCOMPARE(t.upiMinor, 1800);
        // Cash 6000, card 400, UPI 1800 and other 1200 make 9400, not the total of 10400: the 1000
        // on account is in the total but in none of these four.
        QCOMPARE(t.otherMinor, 1200);
        // Pending bills count whatever their day, so C from the 16th is in; the rejected D is not.
        QCOMPARE(t.unsentBills, 4); // C, E, G and I
        QCOMPARE(t.cashRefundsMinor, 0);

        // A day with nothing stored but the old pending bill.
        const DayTotals empty = await(loadDayTotals(*db, dayCloseAt(2026, 1, 20, 9)));
        QCOMPARE(empty.bills, 0);
        QCOMPARE(empty.otherMinor, 0);
        QCOMPARE(empty.unsentBills, 4);
    }

    void bodyKeepsItsKeysInOrder()
    {
        DayTotals t;
        t.day = dayCloseAt(2026, 3, 5);
        t.bills = 3;
        t.totalMinor = 20000;
        t.cashMinor = 10000;
        t.cardMinor = 5000;
        t.upiMinor = 4000;
        t.otherMinor = 1000;
        t.unsentBills = 2;
        // Cash refunds lower only the cash figure: 10000 - 250 = 9750, while the total stays
        // 20000. withCashRefunds gives back a changed copy; t itself still holds 10000, as the
        // last check shows.
        const Json body = t.withCashRefunds(250).toBody(QStringLiteral("u-7"), 9750, QStringLiteral("  short float  "));
        // The text is compared, not the parsed Json, so that a change in key order fails too.
        QCOMPARE(QString::fromStdString(body.dump()),
            QStringLiteral(R"({"business_date":"2026-03-05","bills":3,"total_minor":20000,"cash_minor":9750,"card_minor":5000,)"
                           R"("upi_minor":4000,"other_minor":1000,"counted_cash_minor":9750,"unsent_bills":2,"closed_by":"u-7",)"
                           R"("note":"short float"})"));
        const Json bare = t.toBody(std::nullopt, 0, QStringLiteral("   "));
        QVERIFY(!bare.contains("closed_by"));
        QVERIFY(!bare.contains("note"));
        QCOMPARE(bare["cash_minor"].get<qint64>(), 10000);
    }

    void cashRefundsOfAnAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("sum"); // -1: unknown
        QTest::addColumn<bool>("mayMiss");
        // The ll suffix is needed: QtTest checks each value's type against its column, and qint64
        // is long long.
        QTest::newRow("cash and upi")
            << R"({"returns":[{"refund_mode":"cash","refund_minor":250},{"refund_mode":"upi","refund_minor":400}]})" << 250ll
            << false;
        QTest::newRow("truncated") << R"({"returns":[{"refund_mode":"cash","refund_minor":99.9}]})" << 99ll << false;
        QTest::newRow("no mode") << R"({"returns":[{"refund_minor":500}]})" << 0ll << false;
        QTest::newRow("none") << R"({"returns":[]})" << 0ll << false;
        QTest::newRow("no list") << R"({"counts":{}})" << -1ll << false;
        QTest::newRow("row not object") << R"({"returns":[1]})" << -1ll << false;
        QTest::newRow("amount as text") << R"({"returns":[{"refund_mode":"cash","refund_minor":"500"}]})" << -1ll << false;
        // One row that cannot be read makes the whole sum unknown, even a UPI row that would add
        // nothing to it.
        QTest::newRow("amount missing") << R"({"returns":[{"refund_mode":"upi"}]})" << -1ll << false;
        QString full = QStringLiteral(R"({"returns":[)");
        // A hundred rows is the limit loadCashRefunds asks for, so a list this long may have been
        // cut off: the sum is given, with mayMissSome set.
        for (int i = 0; i < 100; ++i) {
            full += QStringLiteral(R"({"refund_mode":"cash","refund_minor":1})") + (i < 99 ? QStringLiteral(",") : QString());
        }
        QTest::newRow("a full answer") << full + QStringLiteral("]}") << 100ll << true;
    }

    void cashRefundsOfAnAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(qint64, sum);
        QFETCH(bool, mayMiss);
        const CashRefunds read = cashRefundsOf(Json::parse(answer.toStdString()));
        QCOMPARE(read.sumMinor, sum < 0 ? std::nullopt : std::optional<qint64>(sum));
        QCOMPARE(read.mayMissSome, mayMiss);
    }

    void refundsAreAskedForThisTillToday()
    {
        fx->backend.update([](fakebackend::BackendState& s) {
            // Only r1 counts: r2 was paid back by UPI, and r3 belongs to another terminal, which
            // mine=true keeps out.
            s.bookedReturns.push_back(todaysReturn("r1", "cash", 250));
            s.bookedReturns.push_back(todaysReturn("r2", "upi", 400));
            s.bookedReturns.push_back(todaysReturn("r3", "cash", 9999, "term_other"));
        });
        const CashRefunds read = await(loadCashRefunds(*fx->api));
        QCOMPARE(read.sumMinor, std::optional<qint64>(250));
        const auto sent = fx->backend.requestsTo("GET", "/terminal/returns");
        QCOMPARE(sent.size(), std::size_t(1));
        QStringList query;
        for (const auto& [key, value] : sent.back().query) {
            query << QString::fromStdString(key + "=" + value);
        }
        QCOMPARE(query, QStringList({"period=today", "mine=true", "limit=100"}));

        // A refusal is not "no refunds".
        fx->backend.forceAnswer("GET", "/terminal/returns", 500, Json{{"error", {{"message", "Down"}}}});
        QCOMPARE(await(loadCashRefunds(*fx->api)).sumMinor, std::nullopt);
    }

    void countedCashIsReadAsRupees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("paise"); // -1: refused
        QTest::newRow("grouped") << "2,500.50" << 250050ll;
        // A single decimal is tens of paise: 97.5 is 97 rupees 50, so 9750.
        QTest::newRow("one decimal") << "97.5" << 9750ll;
        QTest::newRow("plain") << " 2500 " << 250000ll;
        QTest::newRow("rupee sign") << "₹2500" << -1ll;
        QTest::newRow("negative") << "-5" << -1ll;
        QTest::newRow("three decimals") << "1.234" << -1ll;
        QTest::newRow("ten digits") << "1234567890" << -1ll;
        QTest::newRow("empty") << "" << -1ll;
    }

    void countedCashIsReadAsRupees()
    {
        QFETCH(QString, text);
        QFETCH(qint64, paise);
        QCOMPARE(countedMinorOf(text), paise < 0 ? std::nullopt : std::optional<qint64>(paise));
    }

    void sendingTheClose()
    {
        DayTotals t;
        t.day = dayCloseAt(2026, 1, 15);
        t.cashMinor = 10000;
        t = t.withCashRefunds(250);

        // Not an amount: nothing goes out.
        try {
            await(sendDayClose(*fx->api, t, QStringLiteral("u-1"), QStringLiteral("₹2500"), {}));
            // QFAIL leaves the test; it is reached only if no exception came.
            QFAIL("an amount with a rupee sign was taken");
        } catch (const DayCloseException& e) {
            QCOMPARE(e.message(), QStringLiteral("Enter the cash counted, like 2500 or 2500.50."));
        }
        QCOMPARE(fx->backend.callCount("POST", "/terminal/day-close"), 0);

        // The server's own words are not shown.
        fx->backend.forceAnswer("POST", "/terminal/day-close", 500, Json{{"error", {{"message", "Database on fire"}}}});
        try {
            await(sendDayClose(*fx->api, t, QStringLiteral("u-1"), QStringLiteral("97.5"), {}));
            QFAIL("a refused close was taken as sent");
        } catch (const DayCloseException& e) {
            QCOMPARE(e.message(), QStringLiteral("The day could not be closed. Check the connection and try again."));
        }

        await(sendDayClose(*fx->api, t, QStringLiteral("u-1"), QStringLiteral("97.5"), QStringLiteral(" ok ")));
        const auto closes = fx->backend.snapshot().dayCloses;
        // One close stored: neither of the failed attempts left anything behind.
        QCOMPARE(closes.size(), std::size_t(1));
        QCOMPARE(closes[0]["cash_minor"].get<qint64>(), 9750);
        QCOMPARE(closes[0]["counted_cash_minor"].get<qint64>(), 9750);
        QCOMPARE(closes[0]["note"].get<std::string>(), std::string("ok"));
    }
};

POS_TEST_GUILESS_MAIN(DayCloseTest)
#include "day_close_test.moc"
