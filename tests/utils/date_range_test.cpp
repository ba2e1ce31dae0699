/*
 * Checks date ranges whose first and last day both belong to them. The named ranges are worked out
 * from a "today" passed in, so the results do not depend on when the tests run. The table compares
 * their ends, length and membership, and between() covers ranges built from two given dates.
 */
#include "utils/date_range.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class DateRangeTest : public QObject {
    Q_OBJECT

private slots:
    void ranges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate wed(2025, 3, 5);
        QTest::newRow("today") << "today" << wed << wed << wed;
        QTest::newRow("yesterday") << "yesterday" << wed << QDate(2025, 3, 4) << QDate(2025, 3, 4);
        QTest::newRow("yesterday over a year end")
            << "yesterday" << QDate(2025, 1, 1) << QDate(2024, 12, 31) << QDate(2024, 12, 31);
        // Weeks begin on Monday, and the range stops at today instead of running on to Sunday.
        QTest::newRow("this week from a Wednesday") << "week" << wed << QDate(2025, 3, 3) << wed;
        QTest::newRow("this week on a Monday") << "week" << QDate(2025, 3, 3) << QDate(2025, 3, 3) << QDate(2025, 3, 3);
        // Sunday closes the week that began six days earlier; it does not open a new one.
        QTest::newRow("this week on a Sunday") << "week" << QDate(2025, 3, 9) << QDate(2025, 3, 3) << QDate(2025, 3, 9);
        QTest::newRow("this month") << "month" << wed << QDate(2025, 3, 1) << wed;
        QTest::newRow("last 7 days") << "7" << wed << QDate(2025, 2, 27) << wed;
        // Today counts as one of the days: 25 days from 4 to 28 February and 5 in March make 30.
        QTest::newRow("last 30 days over February") << "30" << wed << QDate(2025, 2, 4) << wed;
        // Zero gives today alone, since a range has no empty form here.
        QTest::newRow("last 0 days is today") << "0" << wed << wed << wed;
    }
    void ranges()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // A kind that is none of the four words is read as a number of days. A misspelt word would
        // become 0 and quietly test today.
        const DateRange r = kind == QLatin1String("today") ? DateRange::today(today)
            : kind == QLatin1String("yesterday")           ? DateRange::yesterday(today)
            : kind == QLatin1String("week")                ? DateRange::thisWeek(today)
            : kind == QLatin1String("month")               ? DateRange::thisMonth(today)
                                                           : DateRange::lastDays(today, kind.toInt());
        QCOMPARE(r.from(), from);
        QCOMPARE(r.to(), to);
        // daysTo() gives the distance between the dates, so one is added to count both ends.
        QCOMPARE(r.days(), from.daysTo(to) + 1);
        QVERIFY(r.contains(from) && r.contains(to));
        QVERIFY(!r.contains(from.addDays(-1)) && !r.contains(to.addDays(1)));
    }

    void between()
    {
        // The dates are given in reverse, and the range must come back with the earlier one first.
        const auto r = DateRange::between(QDate(2025, 3, 31), QDate(2025, 3, 1));
        QVERIFY(r);
        QCOMPARE(r->isoFrom(), QStringLiteral("2025-03-01"));
        QCOMPARE(r->isoTo(), QStringLiteral("2025-03-31"));
        QCOMPARE(r->days(), 31);
        QCOMPARE(r->startTime(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
        // The end time is the midnight after the last day, so a time belongs to the range when it
        // is before this, not equal to it.
        QCOMPARE(r->endTime(), QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
        // An invalid date yields no range at all, which is why the result is an optional.
        QCOMPARE(DateRange::between(QDate(), QDate(2025, 3, 1)), std::nullopt);
        QCOMPARE(DateRange::between(QDate(2025, 3, 1), QDate(2025, 3, 1)), DateRange::day(QDate(2025, 3, 1)));
    }
};

POS_TEST_APPLESS_MAIN(DateRangeTest)
#include "date_range_test.moc"
