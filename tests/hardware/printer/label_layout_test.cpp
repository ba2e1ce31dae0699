/*
 * Checks the measurements and texts of a label before any printer language is involved: Code 128
 * widths, positions on the face, shortened names, prices, sizes and their JSON, and how copies are
 * dealt out into rows. The layouts are built without a dpi and use 8 dots per mm, the same numbers
 * that the command tests expect in their output. Each test is a table of inputs and results, apart
 * from the barcode width limit. Rows are compared as short texts so that a wrong grouping can be
 * read from the failure message.
 */
#include "hardware/printer/label_job.h"
#include "hardware/printer/label_layout.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

LabelSize sizeOf(double w, double h, int across = 1, double gap = 2) { return LabelSize{w, h, across, gap}; }

// Rows as text, e.g. "2x[A,A] 1x[A]", naming each label by its barcode.
QString rowsText(const LabelJob& job)
{
    QStringList rows;
    for (const LabelRow& r : job.rows()) {
        QStringList names;
        for (const LabelLine& l : r.labels)
            names << l.barcode;
        rows << QStringLiteral("%1x[%2]").arg(r.count).arg(names.join(','));
    }
    return rows.join(' ');
}

LabelLine lineOf(QString barcode, int copies, std::optional<double> price = std::nullopt)
{
    return LabelLine{QStringLiteral("Name"), std::move(barcode), copies, price};
}

} // namespace

class LabelLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // A symbol is 11 modules and the frame is 35: start 11, check 11 and stop 13. In set C one
    // symbol holds two digits, so "1234" is 35 + 2 × 11 = 57. Changing set costs a symbol: "12345"
    // is two pairs, the change and one digit, 35 + 44 = 79, and "ABCD12345678" is 4 + 1 + 4
    // symbols, 35 + 99 = 134.
    void code128Modules_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("modules");
        QTest::newRow("empty") << "" << 35;
        QTest::newRow("two digits, set C") << "12" << 46;
        QTest::newRow("four digits") << "1234" << 57;
        QTest::newRow("three digits, set B") << "123" << 68;
        QTest::newRow("odd run ends in B") << "12345" << 79;
        QTest::newRow("eight digits") << "12345678" << 79;
        QTest::newRow("letters") << "ABC" << 68;
        QTest::newRow("letters then digits") << "ABCD12345678" << 134;
        QTest::newRow("two digits after a letter stay B") << "A12" << 68;
    }
    void code128Modules()
    {
        QFETCH(QString, value);
        QFETCH(int, modules);
        // The slot has the same name and would hide the function inside the class, so the
        // namespace must be written out.
        QCOMPARE(pos::code128Modules(value), modules);
    }

    void theFaceGeometry_data()
    {
        QTest::addColumn<LabelSize>("size");
        QTest::addColumn<bool>("price");
        // usable, centerX, priceCenterX, barcodeHeight, barcodeTextY, priceY, nameChars, beside
        QTest::addColumn<QList<int>>("want");
        // 400 dots less two margins of 12 leave 376. The bars start at y 56, their text stands 6
        // dots below them, 56 + 64 + 6 = 126, and the price 20 below that at 146.
        QTest::newRow("50x25 price under") << sizeOf(50, 25) << true << QList<int>{376, 200, 200, 64, 126, 146, 30, 0};
        // Without a price the bars take over its room and grow by 26 dots to 90, which moves the
        // text to 152.
        QTest::newRow("50x25 no price") << sizeOf(50, 25) << false << QList<int>{376, 200, 200, 90, 152, 172, 30, 0};
        // Of the 600 dots, 240 before the right margin go to the price. The rest is 600 - 24 - 240
        // = 336 with its centre at 12 + 168 = 180, and the price column runs from 348 to 588 with
        // its centre at 468.
        QTest::newRow("75x50 price beside") << sizeOf(75, 50) << true << QList<int>{336, 180, 468, 290, 352, 184, 27, 1};
        QTest::newRow("10 mm tall holds 32") << sizeOf(50, 10) << true << QList<int>{376, 200, 200, 32, 94, 114, 30, 0};
        // 80 dots less the margins leave 56, too few for 8 characters at the usual rate, but the
        // name length has a lower limit of 8.
        QTest::newRow("narrow keeps 8 name chars") << sizeOf(10, 25) << false << QList<int>{56, 40, 40, 90, 152, 172, 8, 0};
    }
    void theFaceGeometry()
    {
        QFETCH(LabelSize, size);
        QFETCH(bool, price);
        QFETCH(QList<int>, want);
        const LabelLayout l(size, price);
        // The flag is stored as 0 or 1 so that one list comparison covers all eight values.
        const QList<int> got{l.usableWidth, l.centerX(), l.priceCenterX(), l.barcodeHeight, l.barcodeTextY, l.priceY,
            l.nameChars(), int(l.priceBeside)};
        QCOMPARE(got, want);
    }

    void barcodeWidthNeverExceedsTheUsableWidth()
    {
        const LabelLayout narrow(sizeOf(38, 25), false);
        // 60 letters need 35 + 660 = 695 modules, more than 280 dots even at one dot each, so the
        // result is cut to 304 - 24 = 280. The short value below stays at 57 × 2 = 114.
        QCOMPARE(narrow.barcodeWidth(QString(60, u'A')), 280);
        QCOMPARE(narrow.barcodeWidth(QStringLiteral("1234")), 114);
    }

    void shortNameAndPriceText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("priceText");
        const QString thirty(30, u'x');
        QTest::newRow("exactly nameChars stays") << thirty << std::optional<double>(99) << thirty << "Rs. 99";
        // The limit of 30 includes the two dots, so 31 characters keep 28 and gain "..".
        QTest::newRow("one more is cut") << thirty + "y" << std::optional<double>(12.5) << QString(28, u'x') + ".."
                                         << "Rs. 12.50";
        // The first 28 characters are 20 letters and 8 spaces; the spaces are dropped before the
        // dots are added, so the result is shorter than the limit.
        QTest::newRow("white space before the cut goes")
            << QString(20, u'a') + "        bbbbb" << std::optional<double>() << QString(20, u'a') + ".."
            << "";
    }
    void shortNameAndPriceText()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<double>, price);
        QFETCH(QString, shortName);
        QFETCH(QString, priceText);
        const LabelLine l{name, QStringLiteral("1"), 1, price};
        QCOMPARE(l.shortName(LabelSize{}), shortName);
        // A line without a price has no price text at all, shown in the table as an empty string.
        QCOMPARE(l.priceText().value_or(QString()), priceText);
    }

    void sizeLabelsAndPresets_data()
    {
        QTest::addColumn<LabelSize>("size");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("preset");
        QTest::addColumn<double>("rowWidth");
        QTest::newRow("default") << LabelSize{} << "50 × 25 mm" << true << 50.0;
        // The row is 2 × 100 mm plus one gap of 2 mm; the gap lies only between labels, so one
        // across adds none.
        QTest::newRow("two across") << sizeOf(100, 50, 2) << "100 × 50 mm, 2 per row" << true << 202.0;
        QTest::newRow("fraction") << sizeOf(37.5, 25) << "37.5 × 25 mm" << false << 37.5;
        QTest::newRow("preset ignores across and gap") << sizeOf(38, 25, 2, 5) << "38 × 25 mm, 2 per row" << true << 81.0;
    }
    void sizeLabelsAndPresets()
    {
        QFETCH(LabelSize, size);
        QFETCH(QString, label);
        QFETCH(bool, preset);
        QFETCH(double, rowWidth);
        QCOMPARE(size.label(), label);
        QCOMPARE(size.isPreset(), preset);
        QCOMPARE(size.rowWidthMm(), rowWidth);
    }

    void sizeReadsClampedOrDefault_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<LabelSize>("size");
        QTest::newRow("not an object") << R"("50x25")" << LabelSize{};
        // Width is limited to 110 mm at most, height to 10 mm at least and the gap to 0 or more. A
        // whole number written as 2.0 is accepted for across.
        QTest::newRow("clamped") << R"({"width_mm":200,"height_mm":5,"across":2.0,"across_gap_mm":-1})" << sizeOf(110, 10, 2, 0);
        // An unsupported count falls back to 1 and is not lowered to 2, while the width beside it
        // is kept.
        QTest::newRow("across 3 is 1") << R"({"width_mm":37.5,"across":3})" << sizeOf(37.5, 25);
        QTest::newRow("absent keys") << "{}" << LabelSize{};
    }
    void sizeReadsClampedOrDefault()
    {
        QFETCH(QString, json);
        QFETCH(LabelSize, size);
        QCOMPARE(LabelSize::fromJson(nlohmann::json::parse(json.toStdString())), size);
        // The keys must come out in the order written here, not sorted by name as a plain
        // nlohmann::json object would do, and whole millimetres keep their ".0".
        QCOMPARE(QString::fromStdString(sizeOf(37.5, 25, 2, 2).toJson().dump()),
            QStringLiteral(R"({"width_mm":37.5,"height_mm":25.0,"across":2,"across_gap_mm":2.0})"));
    }

    void rows_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<QList<LabelLine>>("lines");
        QTest::addColumn<QString>("rows");
        QTest::newRow("one across, zero skipped")
            << 1 << QList<LabelLine>{lineOf("A", 3), lineOf("B", 0), lineOf("C", 1)} << "3x[A] 1x[C]";
        QTest::newRow("two across, odd count") << 2 << QList<LabelLine>{lineOf("A", 5)} << "2x[A,A] 1x[A]";
        // The labels run on from one line to the next, A A A B B, so a row can hold two products:
        // [A,A], [A,B], [B].
        QTest::newRow("two across, mixed") << 2 << QList<LabelLine>{lineOf("A", 3), lineOf("B", 2)} << "1x[A,A] 1x[A,B] 1x[B]";
        // A negative count is treated like zero and neither takes a place in a row.
        QTest::newRow("all zero") << 2 << QList<LabelLine>{lineOf("A", 0), lineOf("B", -2)} << "";
        // Equal values on two lines are still two products.
        QTest::newRow("equal lines are not merged") << 2 << QList<LabelLine>{lineOf("A", 2), lineOf("A", 2)} << "1x[A,A] 1x[A,A]";
    }
    void rows()
    {
        QFETCH(int, across);
        QFETCH(QList<LabelLine>, lines);
        QFETCH(QString, rows);
        LabelJob job{QStringLiteral("Shop"), sizeOf(50, 25, across), lines};
        QCOMPARE(rowsText(job), rows);
    }
};

POS_TEST_GUILESS_MAIN(LabelLayoutTest)
#include "label_layout_test.moc"
