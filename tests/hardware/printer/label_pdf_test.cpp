/*
 * Builds label PDFs and reads them back with command line tools, so that page size, text,
 * positions and scannable barcodes are checked on the finished document. The helpers make small
 * jobs; await waits for buildLabelPdf, and PdfFile then answers questions about its pages, which
 * are numbered from 1. Positions are in points and are compared with millimetres or layout dots
 * converted through kPt.
 */
#include "hardware/printer/label_layout.h"
#include "hardware/printer/label_pdf.h"

#include <QStandardPaths>
#include <QTest>

#include "support/await.h"
#include "support/pdf_file.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::kPt;
using pos::test::PdfFile;
using pos::test::PdfWord;

namespace {

LabelJob job(QList<LabelLine> lines, LabelSize size = {})
{
    return LabelJob{QStringLiteral("Anand Stores"), size, std::move(lines)};
}

LabelLine tea(int copies = 1, std::optional<double> price = 10.0)
{
    return LabelLine{QStringLiteral("Tea 250 g"), QStringLiteral("8901234567890"), copies, price};
}

// Finds the nth word with this text, counting from 0, and gives null when there are fewer. nth
// goes down only on a match, because && skips the second test otherwise. The pointer leads into
// the caller's list, which must stay alive and unchanged while it is used.
const PdfWord* wordNamed(const QList<PdfWord>& words, const QString& text, int nth = 0)
{
    for (const PdfWord& w : words) {
        if (w.text == text && nth-- == 0)
            return &w;
    }
    return nullptr;
}

} // namespace

class LabelPdfTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other tests and runs none of them if it fails, so a missing
    // tool is reported once by name and not as a string of odd failures.
    void initTestCase()
    {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm", "zbarimg"}) {
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                qPrintable(QStringLiteral("%1 is missing: run scripts/deps.sh").arg(tool)));
        }
    }

    void jobNames_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("name");
        QTest::newRow("one") << 1 << "Labels 8901234567890";
        QTest::newRow("three") << 3 << "Labels (3 products)";
        QTest::newRow("none") << 0 << "Labels (0 products)";
    }
    void jobNames()
    {
        QFETCH(int, lines);
        QFETCH(QString, name);
        // The round brackets matter: they build a list of that many equal lines. The name counts
        // lines and not copies, and a single line is named by its barcode.
        QCOMPARE(labelJobName(job(QList<LabelLine>(lines, tea()))), name);
    }

    void everyCopyIsAPageWithTheFaceAndAReadableBarcode()
    {
        LabelLine named = tea(3);
        named.name = QStringLiteral("Chai ₹ é");
        const PdfFile pdf(await(buildLabelPdf(job({named}))));
        QCOMPARE(pdf.pages(), 3);
        const QSizeF size = pdf.pageSize();
        QVERIFY2(qAbs(size.width() - 50 * kPt) < 1 && qAbs(size.height() - 25 * kPt) < 1, qPrintable(pdf.info()));
        QVERIFY2(pdf.info().contains(QStringLiteral("Labels 8901234567890")), qPrintable(pdf.info()));
        // The rupee sign becomes a question mark as it does in the printer commands, and é stays.
        for (int page = 1; page <= 3; ++page)
            QCOMPARE(pdf.flatText(page), QStringLiteral("Anand Stores Chai ? é 8901234567890 Rs. 10"));
        QCOMPARE(pdf.barcodes(2), QStringList{QStringLiteral("8901234567890")});
    }

    // 3 + 2 labels two across: [T,T], [T,S] and the left label alone.
    void twoAcrossPagesHoldARowAtItsRealSize()
    {
        LabelLine other{QStringLiteral("Sugar"), QStringLiteral("ABC-42"), 2, std::nullopt};
        const LabelSize size{50, 25, 2, 2};
        const QPageLayout format = labelPageFormat(size);
        // Two labels of 50 mm and one gap of 2 mm make 102 mm. The page has no margins, since the
        // label layout keeps its own.
        QCOMPARE(format.pageSize().size(QPageSize::Millimeter), QSizeF(102, 25));
        QCOMPARE(format.margins(), QMarginsF());

        const PdfFile pdf(await(buildLabelPdf(job({tea(3), other}, size))));
        // Copies run on across the products, so the five labels fill three different rows and each
        // gets its own page.
        QCOMPARE(pdf.pages(), 3);
        // The writer rounds the page to whole points.
        QVERIFY2(qAbs(pdf.pageSize().width() - 289.13) < 1 && qAbs(pdf.pageSize().height() - 70.87) < 1, qPrintable(pdf.info()));
        QCOMPARE(pdf.barcodes(2), (QStringList{"8901234567890", "ABC-42"}));
        QCOMPARE(pdf.barcodes(3), QStringList{"ABC-42"});
        // The right label is the left one moved 52 mm.
        const QList<PdfWord> words = pdf.words(1);
        const PdfWord* left = wordNamed(words, "Anand");
        const PdfWord* right = wordNamed(words, "Anand", 1);
        // Must come before the positions are read, as either pointer can be null.
        QVERIFY(left && right);
        // The pitch is 50 + 2 = 52 mm, and 52 × 72 / 25.4 = 147.40 points.
        QVERIFY2(qAbs(right->box.left() - left->box.left() - 147.40) < 0.2, qPrintable(QString::number(right->box.left())));
        // This product has no price, so nothing follows the barcode text.
        QCOMPARE(pdf.flatText(3), QStringLiteral("Anand Stores Sugar ABC-42"));
    }

    // Wide labels set the price beside the barcode, larger; narrow ones
    // under the barcode text.
    void wherePriceStands_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("75 mm") << 75.0 << true;
        QTest::newRow("50 mm") << 50.0 << false;
    }
    void wherePriceStands()
    {
        QFETCH(double, width);
        QFETCH(bool, beside);
        const LabelSize size{width, 50, 1, 2};
        const PdfFile pdf(await(buildLabelPdf(job({tea()}, size))));
        const QList<PdfWord> words = pdf.words(1);
        const PdfWord* rs = wordNamed(words, "Rs.");
        const PdfWord* price = wordNamed(words, "10");
        const PdfWord* code = wordNamed(words, "8901234567890");
        QVERIFY(rs && price && code);
        const LabelLayout layout(size, true);
        // The layout counts 8 dots per mm, so one dot is an eighth of a millimetre in points.
        const double dot = kPt / 8;
        QCOMPARE(price->box.left() > code->box.right(), beside);
        // Box positions grow downwards: a smaller top means higher on the page. Beside the barcode
        // the price stands above the line of the barcode text, otherwise below it.
        QCOMPARE(price->box.top() < code->box.top(), beside);
        // The price is read as two words, so its middle lies between the left of "Rs." and the
        // right of "10". On the 75 mm label that should be dot 468, or 58.5 mm, about 165.8
        // points.
        const double middle = (rs->box.left() + price->box.right()) / 2;
        QVERIFY2(qAbs(middle - layout.priceCenterX() * dot) < 1.5, qPrintable(QString::number(middle)));
        // Word boxes grow with the font: 13 points beside, 9 under, against
        // the 6 points of the barcode text.
        const double ratio = price->box.height() / code->box.height();
        // 6.0 keeps the division from being done in whole numbers: 13 / 6 is about 2.17 and 9 / 6
        // is 1.5.
        QVERIFY2(qAbs(ratio - (beside ? 13 : 9) / 6.0) < 0.1, qPrintable(QString::number(ratio)));
        QCOMPARE(pdf.barcodes(1), QStringList{"8901234567890"});
    }
};

POS_TEST_MAIN(LabelPdfTest)
#include "label_pdf_test.moc"
