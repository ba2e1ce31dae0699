/*
 * Checks the arithmetic of a bill in minor units, with prices that include tax and prices that do
 * not, and the choice of a list price from quantity breaks. Tables of worked figures cover single
 * lines, whole bills and refused input; a long run of generated bills then checks the relations
 * that must hold between the figures whatever the input. Rounding happens line by line, and the
 * bill's figures are sums of the rounded lines. Refused lines raise std::invalid_argument, while
 * amounts too large for 64 bits raise std::overflow_error.
 */
#include "utils/price_bill.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>
#include <stdexcept>

#include "support/test_main.h"

using namespace pos;

// These declarations let the types be used as data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(pos::PricingLine)
Q_DECLARE_METATYPE(QList<pos::PricingLine>)
Q_DECLARE_METATYPE(QList<pos::PricedLine>)
Q_DECLARE_METATYPE(QList<pos::PriceBreak>)

namespace QTest {
// QtTest calls this to print a PricedLine when a comparison fails. It frees the returned text with
// delete[], so the text must come from qstrdup() and not point into the local QString.
template <>
char* toString(const pos::PricedLine& line)
{
    const QString text = QStringLiteral("PricedLine(tax %1, total %2)").arg(line.taxMinor).arg(line.lineTotalMinor);
    return qstrdup(qPrintable(text));
}
} // namespace QTest

namespace {

const char* const kDiscountError = "A line discount cannot be negative or exceed the line amount.";

// Returns the message of the refusal, or an empty string when the bill was priced, so a test
// expecting a message also fails if nothing is thrown. std::overflow_error is not a
// std::invalid_argument and passes through.
QString thrownMessage(const QList<PricingLine>& lines, bool pricesIncludeTax)
{
    try {
        priceBill(lines, pricesIncludeTax);
    } catch (const std::invalid_argument& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class PriceBillTest : public QObject {
    Q_OBJECT

private slots:
    // One line at a time: what it adds to each of the bill's figures.
    void oneLine_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<PricingLine>("line");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("total");

        // The values of a PricingLine are unit price, quantity, tax rate in hundredths of a
        // percent and discount, so 1800 is 18%. Here 11800 × 10000 / 11800 = 10000 without tax,
        // which leaves 1800 as tax.
        QTest::newRow("inclusive 18%") << true << PricingLine{11800, 1, 1800, 0} << qint64(10000) << qint64(0) << qint64(1800)
                                       << qint64(11800);
        // Gross and discounted amount are each freed of tax and rounded: 10000 / 1.18 gives 8475
        // and 9000 / 1.18 gives 7627. The discount shown is their difference, 848, and the tax is
        // 9000 - 7627 = 1373. The discount on the bill is thus smaller than the 1000 entered,
        // because it is stated without tax.
        QTest::newRow("inclusive 18%, discount")
            << true << PricingLine{10000, 1, 1800, 1000} << qint64(8475) << qint64(848) << qint64(1373) << qint64(9000);
        QTest::newRow("exclusive 18%") << false << PricingLine{10000, 1, 1800, 0} << qint64(10000) << qint64(0) << qint64(1800)
                                       << qint64(11800);
        // Tax is charged on what is left after the discount: 18% of 9000 is 1620. Subtotal and
        // discount stay as entered.
        QTest::newRow("exclusive 18%, discount")
            << false << PricingLine{10000, 1, 1800, 1000} << qint64(10000) << qint64(1000) << qint64(1620) << qint64(10620);
        // 18% of 25 is 4.5, which rounds up to 5.
        QTest::newRow("exclusive, small amount")
            << false << PricingLine{25, 1, 1800, 0} << qint64(25) << qint64(0) << qint64(5) << qint64(30);
        QTest::newRow("inclusive 5%") << true << PricingLine{105, 1, 500, 0} << qint64(100) << qint64(0) << qint64(5)
                                      << qint64(105);
        // The whole line is rounded once, not each unit: 3 × 9999 = 29997, and 29997 / 1.12 =
        // 26783.04, so 26783 and a tax of 3214.
        QTest::newRow("inclusive 12%, three units")
            << true << PricingLine{9999, 3, 1200, 0} << qint64(26783) << qint64(0) << qint64(3214) << qint64(29997);
        QTest::newRow("exclusive, half a paisa rounds up")
            << false << PricingLine{4, 1, 1250, 0} << qint64(4) << qint64(0) << qint64(1) << qint64(5);
        QTest::newRow("inclusive, rate 0") << true << PricingLine{999, 7, 0, 0} << qint64(6993) << qint64(0) << qint64(0)
                                           << qint64(6993);
        QTest::newRow("exclusive, rate 0") << false << PricingLine{999, 7, 0, 0} << qint64(6993) << qint64(0) << qint64(0)
                                           << qint64(6993);
        QTest::newRow("inclusive, rate 0, discount")
            << true << PricingLine{999, 7, 0, 993} << qint64(6993) << qint64(993) << qint64(0) << qint64(6000);
        // A discount equal to the line is still allowed. Without tax, 23600 is 20000, so subtotal
        // and discount cancel out and no tax remains.
        QTest::newRow("inclusive, discount of the whole line")
            << true << PricingLine{11800, 2, 1800, 23600} << qint64(20000) << qint64(20000) << qint64(0) << qint64(0);
        QTest::newRow("exclusive, discount of the whole line")
            << false << PricingLine{10000, 2, 1800, 20000} << qint64(20000) << qint64(20000) << qint64(0) << qint64(0);
        QTest::newRow("zero quantity") << true << PricingLine{11800, 0, 1800, 0} << qint64(0) << qint64(0) << qint64(0)
                                       << qint64(0);
    }
    void oneLine()
    {
        QFETCH(bool, inclusive);
        QFETCH(PricingLine, line);
        QFETCH(qint64, subtotal);
        QFETCH(qint64, discount);
        QFETCH(qint64, tax);
        QFETCH(qint64, total);

        const PricedBill bill = priceBill({line}, inclusive);
        QCOMPARE(bill.subtotalMinor, subtotal);
        QCOMPARE(bill.discountMinor, discount);
        QCOMPARE(bill.taxMinor, tax);
        QCOMPARE(bill.totalMinor, total);
        QCOMPARE(bill.lines.size(), 1);
        // With a single line, the bill's tax and total must be the line's own, so the expected
        // figures serve for both.
        QCOMPARE(bill.lines.first(), (PricedLine{tax, total}));
    }

    void bill_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QList<PricingLine>>("lines");
        QTest::addColumn<QList<PricedLine>>("priced");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("total");

        QTest::newRow("empty, inclusive") << true << QList<PricingLine>{} << QList<PricedLine>{} << qint64(0) << qint64(0)
                                          << qint64(0) << qint64(0);
        QTest::newRow("empty, exclusive") << false << QList<PricingLine>{} << QList<PricedLine>{} << qint64(0) << qint64(0)
                                          << qint64(0) << qint64(0);
        QTest::newRow("inclusive, sums of rounded lines")
            << true << QList<PricingLine>{{11800, 1, 1800, 0}, {10000, 1, 1800, 1000}, {105, 2, 500, 10}}
            << QList<PricedLine>{{1800, 11800}, {1373, 9000}, {10, 200}}
            // third line: gross 210 → 200 without tax, amount 200 → 190 without tax
            << qint64(10000 + 8475 + 200) << qint64(0 + 848 + 10) << qint64(1800 + 1373 + 10) << qint64(11800 + 9000 + 200);
        QTest::newRow("exclusive, sums of rounded lines")
            << false << QList<PricingLine>{{10000, 1, 1800, 0}, {10000, 1, 1800, 1000}, {25, 1, 1800, 0}}
            << QList<PricedLine>{{1800, 11800}, {1620, 10620}, {5, 30}} << qint64(20025) << qint64(1000) << qint64(3425)
            << qint64(22450);
        // Shows that tax is rounded before it is added up: 12.5% of 4 is 0.5, so the two lines
        // carry 1 each and the bill 2. Rounding once over their sum of 8 would give 1.
        QTest::newRow("exclusive, mixed rates")
            << false << QList<PricingLine>{{4, 1, 1250, 0}, {4, 1, 1250, 0}, {999, 1, 0, 0}}
            << QList<PricedLine>{{1, 5}, {1, 5}, {0, 999}} << qint64(1007) << qint64(0) << qint64(2) << qint64(1009);
    }
    void bill()
    {
        QFETCH(bool, inclusive);
        QFETCH(QList<PricingLine>, lines);
        QFETCH(QList<PricedLine>, priced);
        QFETCH(qint64, subtotal);
        QFETCH(qint64, discount);
        QFETCH(qint64, tax);
        QFETCH(qint64, total);

        const PricedBill bill = priceBill(lines, inclusive);
        QCOMPARE(bill.lines, priced);
        QCOMPARE(bill.subtotalMinor, subtotal);
        QCOMPARE(bill.discountMinor, discount);
        QCOMPARE(bill.taxMinor, tax);
        QCOMPARE(bill.totalMinor, total);
    }

    void refusedLines_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QList<PricingLine>>("lines");
        QTest::addColumn<QString>("message");

        const QString discount = QString::fromUtf8(kDiscountError);
        for (const bool inclusive : {true, false}) {
            const char* basis = inclusive ? "inclusive" : "exclusive";
            // The line is worth 2 × 10000 = 20000, so 20001 is the smallest discount that must be
            // refused.
            QTest::addRow("%s, discount above the line", basis)
                << inclusive << QList<PricingLine>{{10000, 2, 1800, 20001}} << discount;
            QTest::addRow("%s, negative discount", basis) << inclusive << QList<PricingLine>{{10000, 1, 1800, -1}} << discount;
            // A negative quantity or unit price makes the line amount negative. A discount of 0
            // then exceeds it, which explains why these rows expect the discount message.
            QTest::addRow("%s, negative quantity", basis) << inclusive << QList<PricingLine>{{10000, -1, 1800, 0}} << discount;
            QTest::addRow("%s, negative unit price", basis) << inclusive << QList<PricingLine>{{-1, 1, 1800, 0}} << discount;
            // One bad line refuses the whole bill, even after lines that could be priced.
            QTest::addRow("%s, bad line after good ones", basis)
                << inclusive << QList<PricingLine>{{100, 1, 0, 0}, {100, 1, 0, 101}} << discount;
            // Taking tax out of an inclusive price means dividing by 10000 plus the rate. At
            // -10000 that divisor is zero, so the rate must be refused before the division.
            QTest::addRow("%s, negative rate", basis)
                << inclusive << QList<PricingLine>{{10000, 1, -10000, 0}} << QStringLiteral("A tax rate cannot be negative.");
        }
    }
    void refusedLines()
    {
        QFETCH(bool, inclusive);
        QFETCH(QList<PricingLine>, lines);
        QFETCH(QString, message);
        QCOMPARE(thrownMessage(lines, inclusive), message);
    }

    void amountsBeyond64BitsAreRefused()
    {
        // Half the maximum times 3 no longer fits in 64 bits. In the second call the amount itself
        // fits, but scaled by 10000 to take the tax out it does not, so the refusal covers
        // intermediate values as well as results.
        const qint64 huge = std::numeric_limits<qint64>::max() / 2;
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, priceBill({{huge, 3, 0, 0}}, false));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, priceBill({{huge / 1000, 1, 1800, 0}}, true));
    }

    // For any bill: total = subtotal - discount + tax, the line figures add
    // up to the bill's, and each line is consistent with its own amount.
    void randomBillsAddUp()
    {
        // The fixed seed yields the same bills on each run, so a failure can be repeated.
        QRandomGenerator rng(20261214);
        const int rates[] = {0, 25, 300, 500, 1200, 1800, 2800};
        for (int round = 0; round < 5000; ++round) {
            QList<PricingLine> lines;
            // The upper bound is exclusive: a bill has 0 to 8 lines, which includes the empty
            // bill, and a quantity runs from 0 to 119.
            const int count = int(rng.bounded(9));
            for (int i = 0; i < count; ++i) {
                PricingLine l;
                l.unitPriceMinor = rng.bounded(qint64(1), qint64(5'000'000));
                l.quantity = int(rng.bounded(0, 120));
                // About a quarter of the lines get an arbitrary rate below 50%, the rest one from
                // the table, so odd divisors are tried as well.
                l.taxRateBps = rng.bounded(4) == 0 ? int(rng.bounded(0, 5000)) : rates[rng.bounded(7)];
                const qint64 gross = l.unitPriceMinor * l.quantity;
                const quint32 pick = rng.bounded(4);
                // No discount and a full discount are drawn on purpose, because chance would
                // seldom hit them. The + 1 lets the random draw reach gross itself and keeps the
                // bound above zero when the quantity is 0.
                l.discountMinor = pick == 0 ? 0 : pick == 1 ? gross : rng.bounded(gross + 1);
                lines.append(l);
            }

            for (const bool inclusive : {true, false}) {
                const PricedBill bill = priceBill(lines, inclusive);
                QCOMPARE(bill.lines.size(), lines.size());
                QCOMPARE(bill.totalMinor, bill.subtotalMinor - bill.discountMinor + bill.taxMinor);

                qint64 taxSum = 0, totalSum = 0, amountSum = 0, grossSum = 0, discountSum = 0;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const PricingLine& in = lines[i];
                    const PricedLine& out = bill.lines[i];
                    const qint64 gross = in.unitPriceMinor * in.quantity;
                    const qint64 amount = gross - in.discountMinor;
                    QVERIFY(out.taxMinor >= 0);
                    // An inclusive line is paid at its discounted price, with the tax as a part of
                    // it. For an exclusive line the tax comes on top, so it has to be taken off
                    // again to find the amount.
                    if (inclusive) {
                        QCOMPARE(out.lineTotalMinor, amount);
                        QVERIFY(out.taxMinor <= amount);
                    } else {
                        QCOMPARE(out.lineTotalMinor - out.taxMinor, amount);
                    }
                    taxSum += out.taxMinor;
                    totalSum += out.lineTotalMinor;
                    amountSum += amount;
                    grossSum += gross;
                    discountSum += in.discountMinor;
                }
                QCOMPARE(bill.taxMinor, taxSum);
                QCOMPARE(bill.totalMinor, totalSum);
                // With inclusive prices the discount is a difference of two rounded values, so its
                // range is checked here. It is not compared with the discounts entered, which
                // still contain tax.
                QVERIFY(bill.discountMinor >= 0);
                QVERIFY(bill.discountMinor <= bill.subtotalMinor);
                if (inclusive) {
                    // Subtotal less discount is the bill without tax.
                    QCOMPARE(bill.subtotalMinor - bill.discountMinor, amountSum - taxSum);
                    QVERIFY(bill.subtotalMinor <= grossSum);
                } else {
                    // Exclusive prices need no tax taken out, so subtotal and discount are exact
                    // sums with no rounding.
                    QCOMPARE(bill.subtotalMinor, grossSum);
                    QCOMPARE(bill.discountMinor, discountSum);
                }
            }
        }
    }

    void listPrice_data()
    {
        QTest::addColumn<QList<PriceBreak>>("breaks");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<qint64>("expected");

        // The highest break that the quantity reaches sets the price. The two breaks at 10 make
        // the tie visible: the earlier one, 800, must win over 750.
        const QList<PriceBreak> tiers{{1, 900}, {10, 800}, {10, 750}, {50, 700}};
        QTest::newRow("below the second break") << tiers << qint64(9) << qint64(900);
        QTest::newRow("first of equal breaks wins") << tiers << qint64(10) << qint64(800);
        QTest::newRow("between breaks") << tiers << qint64(49) << qint64(800);
        QTest::newRow("largest break") << tiers << qint64(60) << qint64(700);
        // No break applies at quantity 0, so the price passed in as the fallback, 1000, is
        // returned.
        QTest::newRow("below every break") << tiers << qint64(0) << qint64(1000);
        QTest::newRow("breaks starting at 5") << QList<PriceBreak>{{5, 500}} << qint64(4) << qint64(1000);
        QTest::newRow("no breaks") << QList<PriceBreak>{} << qint64(10) << qint64(1000);
        // The breaks need not be sorted. At quantity 60 all three apply, and taking the last match
        // would give 900 instead of the 700 of the highest break.
        const QList<PriceBreak> unordered{{50, 700}, {10, 800}, {1, 900}};
        QTest::newRow("unordered, large") << unordered << qint64(60) << qint64(700);
        QTest::newRow("unordered, middle") << unordered << qint64(10) << qint64(800);
        QTest::newRow("unordered, small") << unordered << qint64(3) << qint64(900);
    }
    void listPrice()
    {
        QFETCH(QList<PriceBreak>, breaks);
        QFETCH(qint64, quantity);
        QFETCH(qint64, expected);
        QCOMPARE(pos::listPrice(breaks, quantity, 1000), expected);
    }
};

POS_TEST_APPLESS_MAIN(PriceBillTest)
#include "price_bill_test.moc"
