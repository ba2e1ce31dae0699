/*
 * Checks how amounts, times and dates are shown, and how typed rupees are read back. Amounts come
 * either as whole paise in a qint64 or as rupees in a double, and the double tables concentrate on
 * rounding and on the sign. Dates and times must come out the same whatever the default locale or
 * the zone of the value. The parser has one table for accepted text and one for refused text,
 * because a refusal is an empty optional and not a zero.
 */
#include "utils/fmt.h"

#include <QTest>

#include <limits>

#include "support/test_main.h"

using namespace pos;

class FmtTest : public QObject {
    Q_OBJECT

private slots:
    // Grouping is Indian: the last three digits of the rupees stand together and the rest go in
    // pairs, so 123456789 paise become 12,34,567.89. The minus sign goes before the rupee symbol.
    void minor_data()
    {
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("₹0.00");
        QTest::newRow("five paise") << qint64(5) << QStringLiteral("₹0.05");
        QTest::newRow("99 paise") << qint64(99) << QStringLiteral("₹0.99");
        QTest::newRow("hundreds") << qint64(12345) << QStringLiteral("₹123.45");
        QTest::newRow("thousand") << qint64(100000) << QStringLiteral("₹1,000.00");
        QTest::newRow("lakh") << qint64(10000000) << QStringLiteral("₹1,00,000.00");
        QTest::newRow("ten lakh") << qint64(123456789) << QStringLiteral("₹12,34,567.89");
        QTest::newRow("crore") << qint64(1000000000) << QStringLiteral("₹1,00,00,000.00");
        QTest::newRow("largest typed") << qint64(99999999999) << QStringLiteral("₹99,99,99,999.99");
        QTest::newRow("negative") << qint64(-150) << QStringLiteral("-₹1.50");
        QTest::newRow("negative paise") << qint64(-5) << QStringLiteral("-₹0.05");
        QTest::newRow("negative lakh") << qint64(-12345678) << QStringLiteral("-₹1,23,456.78");
        // A double holds whole numbers exactly only up to 2^53, so formatting this by way of one
        // would spoil the last digits.
        QTest::newRow("beyond a double") << std::numeric_limits<qint64>::max() << QStringLiteral("₹92,23,37,20,36,85,47,758.07");
        // The magnitude is one more than a qint64 can hold, so it cannot be had by negating the
        // value as it stands.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << QStringLiteral("-₹92,23,37,20,36,85,47,758.08");
    }
    void minor()
    {
        QFETCH(qint64, paise);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::minor(paise), expected);
    }

    void rupees_data()
    {
        QTest::addColumn<double>("rupees");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ten lakh half") << 1234567.5 << QStringLiteral("₹12,34,567.50");
        // Rounding goes by the value the double really holds. 1.005 is stored as slightly less,
        // about 1.00499999999999989, so it goes down. Multiplying by 100 first could round that
        // difference away and give 1.01.
        QTest::newRow("1.005 is stored below the half") << 1.005 << QStringLiteral("₹1.00");
        QTest::newRow("2.675 is stored below the half") << 2.675 << QStringLiteral("₹2.67");
        QTest::newRow("0.005 is stored above the half") << 0.005 << QStringLiteral("₹0.01");
        // 0.125 is exact in binary and so a true tie. Rounding to even would give 0.12; the
        // expected 0.13 rules that out.
        QTest::newRow("exact tie rounds away from zero") << 0.125 << QStringLiteral("₹0.13");
        QTest::newRow("exact tie, odd digit") << 1.375 << QStringLiteral("₹1.38");
        QTest::newRow("negative exact tie") << -0.125 << QStringLiteral("-₹0.13");
        // The sign follows the value given and not the rounded one, so a small negative amount
        // keeps its minus. Negative zero, two rows on, is not below zero and gets none.
        QTest::newRow("sign decided before rounding") << -0.004 << QStringLiteral("-₹0.00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("₹0.00");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("₹0.00");
        QTest::newRow("tiny") << 1e-300 << QStringLiteral("₹0.00");
        // Rounding has to come before grouping, because it can add a digit and with it a comma.
        QTest::newRow("rounds up into the next group") << 999.999 << QStringLiteral("₹1,000.00");
        QTest::newRow("crore") << 12345678.9 << QStringLiteral("₹1,23,45,678.90");
        // In paise this would be 1e19, more than a qint64 holds, so rupees() cannot simply convert
        // and hand over to minor().
        QTest::newRow("whole beyond 2^53") << 1e17 << QStringLiteral("₹1,00,00,00,00,00,00,00,000.00");
    }
    void rupees()
    {
        QFETCH(double, rupees);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::rupees(rupees), expected);
    }

    void rupeesShort_data()
    {
        QTest::addColumn<double>("rupees");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half rounds up") << 1234567.5 << QStringLiteral("₹12,34,568");
        QTest::newRow("below half") << 999.49 << QStringLiteral("₹999");
        QTest::newRow("negative half away from zero") << -2.5 << QStringLiteral("-₹3");
        // Together with 2.5 in the next row this pins ties going away from zero: rounding to even
        // would give 0 and 2.
        QTest::newRow("half of an even number") << 0.5 << QStringLiteral("₹1");
        QTest::newRow("another even tie") << 2.5 << QStringLiteral("₹3");
        QTest::newRow("thousand") << 1000.0 << QStringLiteral("₹1,000");
        QTest::newRow("crore") << 10000000.0 << QStringLiteral("₹1,00,00,000");
        // 1e20 is past the range of a qint64, yet a double holds it exactly, so the digits must
        // all be right.
        QTest::newRow("whole, exact in binary") << 1e20 << QStringLiteral("₹10,00,00,00,00,00,00,00,00,000");
        QTest::newRow("negative small") << -0.4 << QStringLiteral("-₹0");
    }
    void rupeesShort()
    {
        QFETCH(double, rupees);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::rupeesShort(rupees), expected);
    }

    // Amounts are divided by a crore (1e7), a lakh (1e5) or a thousand and shown with at most one
    // decimal, which is dropped when it is zero. 150000 becomes 1.5L and 10000000 becomes 1Cr.
    void rupeesCompact_data()
    {
        QTest::addColumn<double>("rupees");
        QTest::addColumn<QString>("expected");
        QTest::newRow("crore with fraction") << 12345678.0 << QStringLiteral("₹1.2Cr");
        QTest::newRow("one crore") << 10000000.0 << QStringLiteral("₹1Cr");
        QTest::newRow("lakh with fraction") << 150000.0 << QStringLiteral("₹1.5L");
        QTest::newRow("one lakh") << 100000.0 << QStringLiteral("₹1L");
        QTest::newRow("thousands") << 2500.0 << QStringLiteral("₹2.5K");
        // 99999 is below a lakh, so it is scaled by a thousand to 99.999 and only then rounded to
        // 100. The scale is not chosen again, so the result is 100K and not 1L.
        QTest::newRow("scale chosen before rounding, K") << 99999.0 << QStringLiteral("₹100K");
        QTest::newRow("below a thousand") << 999.0 << QStringLiteral("₹999");
        QTest::newRow("scale chosen before rounding, none") << 999.95 << QStringLiteral("₹1000");
        QTest::newRow("one fraction digit") << 12.34 << QStringLiteral("₹12.3");
        QTest::newRow("zero") << 0.0 << QStringLiteral("₹0");
        QTest::newRow("negative") << -2500.0 << QStringLiteral("-₹2.5K");
        // The compact form has no commas, even where the scaled number is long.
        QTest::newRow("many crore, no grouping") << 1234500000000.0 << QStringLiteral("₹123450Cr");
        QTest::newRow("fraction") << 0.25 << QStringLiteral("₹0.3");
    }
    void rupeesCompact()
    {
        QFETCH(double, rupees);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::rupeesCompact(rupees), expected);
    }

    void time_data()
    {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QString>("expected");
        QTest::newRow("evening") << QTime(21, 5) << QStringLiteral("09:05 PM");
        // The hour after midnight is written as 12, not 00, and hours are padded to two digits.
        QTest::newRow("after midnight") << QTime(0, 30) << QStringLiteral("12:30 AM");
        QTest::newRow("noon") << QTime(12, 0) << QStringLiteral("12:00 PM");
        // The 59 seconds are cut off; rounding them would give 09:08.
        QTest::newRow("morning") << QTime(9, 7, 59) << QStringLiteral("09:07 AM");
        QTest::newRow("last minute") << QTime(23, 59) << QStringLiteral("11:59 PM");
    }
    void time()
    {
        QFETCH(QTime, at);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::time(QDateTime(QDate(2026, 12, 13), at)), expected);
    }

    void date_data()
    {
        QTest::addColumn<QDate>("at");
        QTest::addColumn<QString>("expected");
        QTest::newRow("December") << QDate(2026, 12, 13) << QStringLiteral("Sun, 13 Dec 2026");
        // The day of the month is not padded, unlike the hour in a time.
        QTest::newRow("new year") << QDate(2024, 1, 1) << QStringLiteral("Mon, 1 Jan 2024");
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QStringLiteral("Tue, 29 Feb 2028");
    }
    void date()
    {
        QFETCH(QDate, at);
        QFETCH(QString, expected);
        // So late in the day, a forward shift of half an hour or more would move the date and be
        // noticed.
        QCOMPARE(Fmt::date(QDateTime(at, QTime(23, 30))), expected);
    }

    void datesAreEnglishWhateverTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
        const QDateTime at(QDate(2026, 12, 13), QTime(21, 5));
        const QString time = Fmt::time(at);
        const QString date = Fmt::date(at);
        // The default locale is shared by the whole process, so it is put back before the
        // comparisons. A failed QCOMPARE returns from the function at once and would otherwise
        // leave Hindi set for the tests after it.
        QLocale::setDefault(before);
        QCOMPARE(time, QStringLiteral("09:05 PM"));
        QCOMPARE(date, QStringLiteral("Sun, 13 Dec 2026"));
    }

    void datesAsPassedWithoutZoneConversion()
    {
        // Converted to Indian time, 5:30 ahead, this would read 02:35 AM on the 14th.
        const QDateTime utc(QDate(2026, 12, 13), QTime(21, 5), Qt::UTC);
        QCOMPARE(Fmt::time(utc), QStringLiteral("09:05 PM"));
        QCOMPARE(Fmt::date(utc), QStringLiteral("Sun, 13 Dec 2026"));
    }

    void parseRupeesToMinor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("two decimals") << "49.50" << qint64(4950);
        // A single decimal stands for tens of paise: .5 is 50 paise, not 5.
        QTest::newRow("one decimal is tenths") << "49.5" << qint64(4950);
        QTest::newRow("spaces around") << " 12 " << qint64(1200);
        QTest::newRow("Indian commas") << "1,00,000" << qint64(10000000);
        QTest::newRow("paise only") << "0.05" << qint64(5);
        QTest::newRow("leading zeros") << "007" << qint64(700);
        // Nine digits of rupees are the most accepted; the ten-digit number in the refusal table
        // marks the other side of that limit.
        QTest::newRow("largest") << "999999999.99" << qint64(99999999999);
        // Commas are dropped wherever they stand, even after the point, so this reads as 123.45.
        QTest::newRow("commas anywhere") << "1,2,3.4,5" << qint64(12345);
        QTest::newRow("tab and newline") << "\t5\n" << qint64(500);
    }
    void parseRupeesToMinor()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const auto minor = pos::parseRupeesToMinor(text);
        // A failed check returns here, so the empty optional is never dereferenced below.
        QVERIFY(minor.has_value());
        QCOMPARE(*minor, expected);
    }

    void parseRupeesToMinorRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        // A point needs digits on both sides, so this is refused and so is ".5" in the next row.
        QTest::newRow("trailing point") << "12.";
        QTest::newRow("no rupees") << ".5";
        QTest::newRow("minus") << "-5";
        QTest::newRow("plus") << "+5";
        QTest::newRow("three decimals") << "12.345";
        // Spaces are trimmed at the ends only; inside the number they are not skipped as commas
        // are.
        QTest::newRow("inner space") << "1 000";
        QTest::newRow("ten digits") << "1234567890";
        QTest::newRow("symbol") << "₹50";
        QTest::newRow("two points") << "1.2.3";
        // Once the comma is dropped no digits remain, which counts as empty and not as zero.
        QTest::newRow("only a comma") << ",";
        QTest::newRow("letters") << "12a";
        // These are digits to Unicode, and QChar::isDigit() accepts them, so the parser has to
        // test for 0 to 9 itself.
        QTest::newRow("Arabic-Indic digits") << "٥٠";
    }
    void parseRupeesToMinorRefuses()
    {
        QFETCH(QString, text);
        QCOMPARE(pos::parseRupeesToMinor(text), std::nullopt);
    }
};

POS_TEST_APPLESS_MAIN(FmtTest)
#include "fmt_test.moc"
