/*
 * Pins the arithmetic behind the charts with tables of inputs and expected results. The axis rows
 * build on the step rows: a quarter of the largest value is rounded up to a nice step, and four
 * such steps make the axis. The other tables fix how shares turn into whole percents, when a
 * series shows markers, and how a trend text is read as falling.
 */
#include "widgets/cards/chart_math.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class ChartMathTest : public QObject {
    Q_OBJECT

private slots:
    // The steps expected are 1, 2, 2.5, 5 or 10 times a power of ten, and the smallest one not
    // below x is taken: 2.1 gives 2.5 and 0.3 gives 0.5. Zero, negative and infinite input have no
    // such step and give 1.
    void niceStepPicksTheNextNiceNumber_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("step");
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -5.0 << 1.0;
        QTest::newRow("exact power") << 100.0 << 100.0;
        QTest::newRow("just over a power") << 100.01 << 200.0;
        QTest::newRow("two and a half") << 2.1 << 2.5;
        QTest::newRow("between 2.5 and 5") << 3.0 << 5.0;
        QTest::newRow("between 5 and 10") << 7.0 << 10.0;
        QTest::newRow("below one") << 0.3 << 0.5;
        QTest::newRow("tiny") << 0.0012 << 0.002;
        QTest::newRow("nine point nine") << 9.9 << 10.0;
        QTest::newRow("infinite") << qInf() << 1.0;
    }
    void niceStepPicksTheNextNiceNumber()
    {
        QFETCH(double, x);
        QFETCH(double, step);
        // For doubles QCOMPARE allows a tiny relative difference, so a step such as 0.002 need not
        // match to the last bit.
        QCOMPARE(niceStep(x), step);
    }

    // The axis for a series' largest value: four steps from 0, labelled in
    // compact rupees.
    void axisCoversTheLargestValue_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("step");
        QTest::addColumn<QStringList>("labels");
        const auto rupees = [](std::initializer_list<const char*> texts) {
            QStringList out;
            for (const char* t : texts) {
                out << QString::fromUtf8("₹") + QString::fromLatin1(t);
            }
            return out;
        };
        // With nothing above zero the axis still needs a height, so the step falls back to 1 and
        // the top to 4.
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << 1.0 << rupees({"0", "1", "2", "3", "4"});
        QTest::newRow("all negative") << QList<double>{-50, -20} << 1.0 << rupees({"0", "1", "2", "3", "4"});
        QTest::newRow("no values") << QList<double>{} << 1.0 << rupees({"0", "1", "2", "3", "4"});
        // 1000 / 4 is 250, already a nice step, so the top label equals the largest value.
        QTest::newRow("1000") << QList<double>{200, 1000, 10} << 250.0 << rupees({"0", "250", "500", "750", "1K"});
        // 1001 / 4 is 250.25, just past 250, so the step jumps to 500 and the top to 2000.
        QTest::newRow("1001") << QList<double>{1001} << 500.0 << rupees({"0", "500", "1K", "1.5K", "2K"});
        QTest::newRow("37") << QList<double>{37, 5} << 10.0 << rupees({"0", "10", "20", "30", "40"});
        QTest::newRow("12") << QList<double>{12} << 5.0 << rupees({"0", "5", "10", "15", "20"});
        QTest::newRow("10 gives halves") << QList<double>{10} << 2.5 << rupees({"0", "2.5", "5", "7.5", "10"});
        // From 100000 on the label changes from thousands to lakhs: 75K is followed by 1L.
        QTest::newRow("100000") << QList<double>{100000} << 25000.0 << rupees({"0", "25K", "50K", "75K", "1L"});
        // Only the largest value counts, not the largest size: 90 / 4 is 22.5, which gives 25, and
        // the -300 has no say.
        QTest::newRow("mixed signs") << QList<double>{-300, 90} << 25.0 << rupees({"0", "25", "50", "75", "100"});
    }
    void axisCoversTheLargestValue()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, step);
        QFETCH(QStringList, labels);
        const ChartScale scale = chartScale(values);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.top, 4 * step);
        QCOMPARE(chartAxisLabels(scale), labels);
    }

    // Twelve points is the last length that still shows markers.
    void markersOnlyOnShortSeries()
    {
        QVERIFY(chartShowsMarkers(1));
        QVERIFY(chartShowsMarkers(12));
        QVERIFY(!chartShowsMarkers(13));
    }

    void sharesRoundEachOnItsOwn_data()
    {
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::addColumn<QStringList>("percents");
        QTest::newRow("600 and 400") << QList<qint64>{60000, 40000} << QStringList{"60%", "40%"};
        // Each third is 33.33 and rounds down by itself; the missing percent is not handed to any
        // share.
        QTest::newRow("thirds sum to 99") << QList<qint64>{100, 100, 100} << QStringList{"33%", "33%", "33%"};
        QTest::newRow("single share") << QList<qint64>{123456} << QStringList{"100%"};
        // Of a total of 8, 1 is 12.5% and 7 is 87.5%. Both halves go up, so the texts add up to
        // 101.
        QTest::newRow("halves away from zero") << QList<qint64>{1, 7} << QStringList{"13%", "88%"};
        // A total of zero must give 0% and not a division by zero.
        QTest::newRow("zero total") << QList<qint64>{0, 0, 0} << QStringList{"0%", "0%", "0%"};
        QTest::newRow("one zero beside takings") << QList<qint64>{0, 500} << QStringList{"0%", "100%"};
        // The total of 8e18 still fits in a qint64, but an amount times 100 would not, so the
        // percent cannot be worked out by multiplying first in 64 bits.
        QTest::newRow("paise near the limit")
            << QList<qint64>{Q_INT64_C(4000000000000000000), Q_INT64_C(4000000000000000000)} << QStringList{"50%", "50%"};
    }
    void sharesRoundEachOnItsOwn()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(QStringList, percents);
        QList<PaymentShare> shares;
        for (const qint64 a : amounts) {
            shares << PaymentShare{PaymentMethod::cash, a};
        }
        const qint64 total = PaymentShare::totalMinor(shares);
        QStringList got;
        for (const PaymentShare& s : shares) {
            got << sharePercentText(s.amountMinor, total);
        }
        QCOMPARE(got, percents);
    }

    // -1 of 8 is -12.5%, and away from zero means -13, where rounding upwards would give -12.
    void negativeShareRoundsAwayFromZero() { QCOMPARE(sharePercent(-1, 8), -13); }

    // The direction is read from the text alone, so a count such as "-3" falls just as a percent
    // does.
    void trendDirection_data()
    {
        QTest::addColumn<QString>("trend");
        QTest::addColumn<bool>("falling");
        QTest::newRow("minus") << "-12%" << true;
        QTest::newRow("plus") << "+12%" << false;
        QTest::newRow("unsigned") << "12%" << false;
        QTest::newRow("zero") << "0%" << false;
        QTest::newRow("count") << "-3" << true;
        QTest::newRow("empty") << "" << false;
        // Only the hyphen-minus marks a fall.
        QTest::newRow("unicode minus") << QString::fromUtf8("−12%") << false;
    }
    void trendDirection()
    {
        QFETCH(QString, trend);
        QFETCH(bool, falling);
        QCOMPARE(trendIsFalling(trend), falling);
    }
};

// Nothing here creates a widget, so these tests need no GUI application.
POS_TEST_GUILESS_MAIN(ChartMathTest)
#include "chart_math_test.moc"
