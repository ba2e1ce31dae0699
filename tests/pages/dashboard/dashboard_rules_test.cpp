/*
 * Checks the dashboard's rules as plain functions on fixed dates and amounts: the change against
 * yesterday, the ranges of the sales chart, bill times, the sync card's wording and the width
 * limits. Money goes in as minor units and comes out as rupees or finished text. Where there is no
 * change to tell, the trend is an unset optional and not an empty string. Data slots supply the
 * table rows, and the slot of the same name runs once for each.
 */
#include "pages/dashboard/dashboard_rules.h"

#include <QtTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// Makes n daily points, oldest first, ending on the given day. The oldest sells 100 and the newest
// 100 times n, so in rupees the values read 1, 2, 3 and so on up to n.
QList<SalesPoint> days(int n, QDate last = QDate(2026, 1, 15))
{
    QList<SalesPoint> out;
    for (int i = n - 1; i >= 0; --i) {
        out << SalesPoint{last.addDays(-i).startOfDay(), 100 * (n - i)};
    }
    return out;
}

} // namespace

class DashboardRulesTest : public QObject {
    Q_OBJECT

private slots:
    void salesChange_data()
    {
        QTest::addColumn<qint64>("today");
        QTest::addColumn<qint64>("yesterday");
        QTest::addColumn<std::optional<QString>>("trend");
        QTest::newRow("up 23.4%") << qint64(123400) << qint64(100000) << std::optional<QString>("+23%");
        // Exact halves round away from zero in both directions: -0.5% becomes -1% and 0.5% becomes
        // +1%.
        QTest::newRow("down 0.5% rounds away") << qint64(99500) << qint64(100000) << std::optional<QString>("-1%");
        // A change that rounds to nothing still gives a text, without a sign. Only equal amounts
        // give no trend at all.
        QTest::newRow("up 0.4%") << qint64(100400) << qint64(100000) << std::optional<QString>("0%");
        QTest::newRow("up 0.5% rounds away") << qint64(100500) << qint64(100000) << std::optional<QString>("+1%");
        // A percentage of zero cannot be formed, so the gain is shown as money: 150000 minor units
        // are ₹1,500, shortened to 1.5K.
        QTest::newRow("nothing yesterday") << qint64(150000) << qint64(0) << std::optional<QString>("+₹1.5K");
        QTest::newRow("nothing either day") << qint64(0) << qint64(0) << std::optional<QString>();
        QTest::newRow("equal") << qint64(5000) << qint64(5000) << std::optional<QString>();
        QTest::newRow("nothing today") << qint64(0) << qint64(5000) << std::optional<QString>("-100%");
    }
    void salesChange()
    {
        QFETCH(qint64, today);
        QFETCH(qint64, yesterday);
        QFETCH(std::optional<QString>, trend);
        // The qualifier reaches the free function, which the slot of the same name hides here.
        QCOMPARE(pos::salesChange(today, yesterday), trend);
    }

    void countChange_data()
    {
        QTest::addColumn<qint64>("today");
        QTest::addColumn<qint64>("yesterday");
        QTest::addColumn<std::optional<QString>>("trend");
        QTest::newRow("fewer") << qint64(12) << qint64(15) << std::optional<QString>("-3");
        QTest::newRow("more") << qint64(15) << qint64(12) << std::optional<QString>("+3");
        // As with sales, equal counts give no trend. The words for that case are not this
        // function's business.
        QTest::newRow("equal") << qint64(12) << qint64(12) << std::optional<QString>();
    }
    void countChange()
    {
        QFETCH(qint64, today);
        QFETCH(qint64, yesterday);
        QFETCH(std::optional<QString>, trend);
        QCOMPARE(pos::countChange(today, yesterday), trend);
    }

    void rangesLabelFromTheLastPoint()
    {
        DashboardData d = DashboardData::empty(QDateTime(QDate(2026, 1, 15), QTime(13, 0)), 0, 0);
        // Only the daily series is replaced. The weekly and monthly points checked further down
        // come from DashboardData::empty().
        d.daily = days(30);
        const QList<ChartRange> ranges = salesRanges(d);
        QCOMPARE(ranges.size(), 4);
        QCOMPARE(ranges[0].label, QStringLiteral("7 Days"));
        // The last 7 of 30 points sell 2400 to 3000 minor units, which the chart takes as 24 to 30
        // rupees.
        QCOMPARE(ranges[0].values, (QList<double>{24, 25, 26, 27, 28, 29, 30}));
        QCOMPARE(ranges[0].labels.first(), QStringLiteral("9 Jan"));
        QCOMPARE(ranges[0].labels.last(), QStringLiteral("15 Jan"));
        // 30 days, every third counted back from the last.
        QCOMPARE(ranges[1].labels.size(), 30);
        QCOMPARE(ranges[1].labels.last(), QStringLiteral("15"));
        // The last point has index 29, and labels stand 3 apart from there: 26 is 12 January and 2
        // is 19 December. Index 28 falls between two labels and index 0 is 29 steps back, not a
        // multiple of 3, so both stay blank.
        QCOMPARE(ranges[1].labels[28], QString());
        QCOMPARE(ranges[1].labels[26], QStringLiteral("12"));
        QCOMPARE(ranges[1].labels[2], QStringLiteral("19"));
        QCOMPARE(ranges[1].labels[0], QString());
        QCOMPARE(ranges[2].subtitle, QStringLiteral("Weekly sales for the last 12 weeks"));
        // 15 January 2026 is a Thursday, and the week is labelled by its Monday, the 12th. Every
        // second week has a label, so index 10 is blank and index 9 shows 29 December.
        QCOMPARE(ranges[2].labels.last(), QStringLiteral("12 Jan"));
        QCOMPARE(ranges[2].labels[10], QString());
        QCOMPARE(ranges[2].labels[9], QStringLiteral("29 Dec"));
        // Twelve months ending in January start with February of the year before.
        QCOMPARE(ranges[3].labels.first(), QStringLiteral("Feb"));
        QCOMPARE(ranges[3].labels.last(), QStringLiteral("Jan"));
    }

    void shortSeriesShowWhatTheyHave()
    {
        DashboardData d;
        d.daily = days(3);
        const QList<ChartRange> ranges = salesRanges(d);
        // Three points stay three in the ranges of 7 and 30 days; no zeros are added in front.
        // Series without points give empty ranges, not missing ones.
        QCOMPARE(ranges[0].values, (QList<double>{1, 2, 3}));
        QCOMPARE(ranges[1].values.size(), 3);
        QVERIFY(ranges[2].values.isEmpty());
        QVERIFY(ranges[3].labels.isEmpty());
    }

    void billTimes()
    {
        const QDate day(2026, 1, 15);
        // The second argument is the current day. A bill of that day shows just its time, and one
        // of another day gets its date in front.
        QCOMPARE(billTime(QDateTime(day, QTime(13, 5)), day), QStringLiteral("1:05 PM"));
        QCOMPARE(billTime(QDateTime(day.addDays(-1), QTime(9, 30)), day), QStringLiteral("14 Jan, 9:30 AM"));
    }

    void syncCard_data()
    {
        QTest::addColumn<bool>("syncOffline");
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<qint64>("rejected");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("notAccepted");
        const QString offline
            = QStringLiteral("Showing this terminal's bills only. Bills are kept and uploaded when the connection is back.");
        QTest::newRow("online") << false << true << "MG Road" << qint64(0) << qint64(0) << "Online"
                                << "Showing all of MG Road: every till and online order."
                                << "All bills uploaded"
                                << "None";
        // Without a branch name the sentence says "this branch". One waiting bill gives the
        // singular text.
        QTest::newRow("no branch name") << false << true << "" << qint64(1) << qint64(1) << "Online"
                                        << "Showing all of this branch: every till and online order."
                                        << "1 bill"
                                        << "1 bill need a look";
        // The card is Online only if sync is up and the figures are the server's. This row breaks
        // the second condition and the next row the first, and both lead to the same offline text.
        QTest::newRow("local figures while sync is online")
            << false << false << "MG Road" << qint64(2) << qint64(3) << "Offline" << offline << "2 bills"
            << "3 bills need a look";
        QTest::newRow("sync offline") << true << true << "MG Road" << qint64(0) << qint64(0) << "Offline" << offline
                                      << "All bills uploaded"
                                      << "None";
    }
    void syncCard()
    {
        QFETCH(bool, syncOffline);
        QFETCH(bool, fromServer);
        QFETCH(QString, branch);
        QFETCH(qint64, pending);
        QFETCH(qint64, rejected);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QString, waiting);
        QFETCH(QString, notAccepted);
        // The values fill the input struct in the order of its fields. The catalog size of 1204
        // and the sync time are the same for all rows, so their texts are compared as constants.
        const SyncInsightView v = syncInsightView(
            {syncOffline, fromServer, branch, 1204, QDateTime(QDate(2026, 1, 15), QTime(9, 5)), pending, rejected});
        QCOMPARE(v.status, status);
        QCOMPARE(v.text, text);
        QCOMPARE(v.waiting, waiting);
        QCOMPARE(v.notAccepted, notAccepted);
        QCOMPARE(v.products, QStringLiteral("1204 in the catalog"));
        QCOMPARE(v.stock, QStringLiteral("Updated 15 Jan, 9:05 AM"));
        QCOMPARE(v.headline,
            status == QLatin1String("Online") ? QStringLiteral("Connected to Torv Shop backend")
                                              : QStringLiteral("No connection to the Torv Shop backend"));
        // An input with no sync time at all must say so instead of formatting an invalid date.
        QCOMPARE(syncInsightView({}).stock, QStringLiteral("Not synced yet"));
    }

    void layoutBreakpoints()
    {
        // The limit itself belongs to the larger layout: 1150 is wide and 700 already takes three
        // cards per row.
        QVERIFY(!dashboardIsWide(1149));
        QVERIFY(dashboardIsWide(1150));
        QCOMPARE(statCardsPerRow(699), 2);
        QCOMPARE(statCardsPerRow(700), 3);
    }
};

POS_TEST_GUILESS_MAIN(DashboardRulesTest)
#include "dashboard_rules_test.moc"
