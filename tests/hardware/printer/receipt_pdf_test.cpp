/*
 * Builds receipts and invoices as PDF and reads them back with command-line tools, so the tests
 * judge the finished page and not the drawing calls. pdfBill makes a bill whose sums agree, and
 * the tests lay it out for the roll or hand it to the A4 builder. PdfFile then gives the page
 * size, text, fonts and barcodes to compare. The roll tests are about fitting the paper and
 * keeping the order of lines, the A4 tests about wording, tax rates and page breaks.
 */
#include "features/receipts/receipt_layout.h"
#include "hardware/printer/a4_invoice_pdf.h"
#include "hardware/printer/receipt_pdf.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/pdf_file.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::kPt;
using pos::test::PdfFile;

namespace {

ReceiptLine line(QString name, int qty, qint64 price, int rateBps)
{
    // Prices include tax.
    const qint64 amount = qty * price;
    // Takes the tax out of a price that includes it, rounded down: 11800 at 1800 basis points
    // gives 11800 × 1800 / 11800 = 1800, so 10000 is taxable. Taxable is the remainder, amount
    // less tax, so the two add up to the amount however the division rounds.
    const qint64 tax = amount * rateBps / (10000 + rateBps);
    return ReceiptLine{std::move(name), QStringLiteral("0902"), qty, price, 0, amount, rateBps, amount - tax, tax};
}

// A paid bill with prices in minor units. With the default two lines the quantities are 1 and 2,
// so the total is 3 × 11800 = 35400, or Rs. 354.00, made of 30000 taxable and 5400 tax. Passing
// std::nullopt as gstin makes the seller unregistered. A test that swaps a line must set the tax
// sums and tax rows again, as they are worked out here once.
ReceiptDoc pdfBill(int lines = 2, std::optional<QString> gstin = QStringLiteral("29AABCA1234F1Z5"))
{
    ReceiptDoc doc;
    doc.seller.name = QStringLiteral("Anand Stores");
    doc.seller.addressLines = {QStringLiteral("12 MG Road"), QStringLiteral("Bengaluru - 560001")};
    doc.seller.gstin = gstin;
    doc.seller.receiptFooter = QStringLiteral("Thank you, visit again");
    doc.billNo = QStringLiteral("T1-000042");
    doc.issuedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    doc.cashierName = QStringLiteral("Ravi");
    doc.placeOfSupply = QStringLiteral("Karnataka (29)");
    for (int i = 0; i < lines; ++i) {
        // The first name has Devanagari letters, to show what happens to text the PDF fonts lack.
        // Quantities run 1, 2, 3 and start over, and each line has the same rate.
        doc.lines << line(
            i == 0 ? QStringLiteral("Chai पत्ती 250 g") : QStringLiteral("Item %1").arg(i + 1), 1 + i % 3, 11800, 1800);
    }
    for (const ReceiptLine& l : doc.lines) {
        doc.grossMinor += l.amountMinor;
        doc.taxableMinor += l.taxableMinor;
        doc.taxMinor += l.taxMinor;
    }
    doc.totalMinor = doc.grossMinor;
    // One tax row is enough because all lines share the 18 % rate.
    doc.taxRows = {TaxRow{1800, doc.taxableMinor, doc.taxMinor}};
    doc.payments = {ReceiptPayment{QStringLiteral("upi"), doc.totalMinor, QStringLiteral("UPI123")}};
    return doc;
}

} // namespace

class ReceiptPdfTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the tests and skips them when it fails, so a missing tool is
    // reported by name here and not as a string of odd failures later.
    void initTestCase()
    {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts", "pdftoppm", "zbarimg"}) {
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                qPrintable(QStringLiteral("%1 is missing: run scripts/deps.sh").arg(tool)));
        }
    }

    void fontSizeFillsThePrintableWidth_data()
    {
        QTest::addColumn<ReceiptPaper>("paper");
        QTest::addColumn<int>("chars");
        QTest::addColumn<double>("size");
        // A Courier character is 0.6 of the font size wide, so 32 of them at 7.09 pt fill about
        // 136 pt, or 48 mm, and 48 of them about 204 pt, or 72 mm. Fitting 42 in the same 72 mm
        // gives 7.09 × 48 / 42 = 8.10.
        QTest::newRow("58/32") << ReceiptPaper::mm58 << 32 << 7.09;
        QTest::newRow("80/48") << ReceiptPaper::mm80 << 48 << 7.09;
        QTest::newRow("80/42") << ReceiptPaper::mm80 << 42 << 8.10;
    }
    void fontSizeFillsThePrintableWidth()
    {
        QFETCH(ReceiptPaper, paper);
        QFETCH(int, chars);
        QFETCH(double, size);
        // Compared in whole hundredths of a point, the precision of the rows.
        QCOMPARE(qRound(rollFontSize(paper, chars) * 100), qRound(size * 100));
    }

    // The page is as wide as the roll and ends right under the last item.
    void theRollPageIsAsTallAsItsContent_data()
    {
        QTest::addColumn<ReceiptPaper>("paper");
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("texts");
        QTest::newRow("58 mm, 30 lines") << ReceiptPaper::mm58 << 32 << 30;
        // This page comes out about 160 pt tall and 164 pt wide. It is wider than tall, so a page
        // turned or sorted by its longer side would fail the width check.
        QTest::newRow("58 mm, 3 lines") << ReceiptPaper::mm58 << 32 << 3;
        QTest::newRow("80 mm, 30 lines") << ReceiptPaper::mm80 << 48 << 30;
    }
    void theRollPageIsAsTallAsItsContent()
    {
        QFETCH(ReceiptPaper, paper);
        QFETCH(int, chars);
        QFETCH(int, texts);
        QList<RItem> items;
        for (int i = 0; i < texts; ++i)
            items << RText{QStringLiteral("Line %1").arg(i)};
        for (int i = 0; i < 8; ++i)
            items << RRule{u'-'};
        items << RText{QStringLiteral("TOTAL"), RAlign::center, false, true} << RBarcode{QStringLiteral("T1-000042")};
        const double font = rollFontSize(paper, chars);
        // Two fixed parts of 6 mm and 10 mm surround lines of 1.25 times the font size. For 58 mm
        // paper and 30 texts that is 17 + 40 × 8.86 + 28.3, about 400 pt.
        const double height = 6 * kPt + (texts + 8 + 2) * 1.25 * font + 10 * kPt;
        const double width = (paper == ReceiptPaper::mm58 ? 58 : 80) * kPt;

        // The format worked out ahead and the finished PDF are held to the same height, since the
        // page length has to be known before drawing starts. One point of tolerance covers
        // rounding of the page size.
        const QPageLayout format = receiptPageFormat(paper, items, chars);
        QVERIFY(qAbs(format.pageSize().size(QPageSize::Point).height() - height) < 1);
        const PdfFile pdf(await(buildRollPdf(items, std::nullopt, paper, QStringLiteral("Bill T1-000042"), chars)));
        const QSizeF size = pdf.pageSize();
        QVERIFY2(qAbs(size.width() - width) < 1, qPrintable(QString::number(size.width())));
        QVERIFY2(qAbs(size.height() - height) < 1, qPrintable(QString::number(size.height())));
        QCOMPARE(pdf.pages(), 1);
        QCOMPARE(pdf.barcodes(), QStringList{QStringLiteral("T1-000042")});
    }

    void theRollPdfReadsAsTheLaidOutReceipt()
    {
        const ReceiptDoc doc = pdfBill();
        const QList<RItem> items = receiptLayout(doc, true, 48);
        // The logo bytes are not an image, and the receipt must still be built.
        const PdfFile pdf(await(buildRollPdf(items, QByteArray("not an image"), ReceiptPaper::mm80, "Bill T1-000042", 48)));
        QStringList lines = pdf.layoutText().split(QLatin1Char('\n'));
        // Column padding in the extracted text varies, so runs of spaces are squeezed here and in
        // the wanted text alike.
        for (QString& l : lines)
            l = l.simplified();
        const QString text = lines.join(QLatin1Char('\n'));
        // Every text line in order; letters the fonts lack become "?".
        qsizetype at = 0;
        for (const RItem& item : items) {
            if (const auto* t = std::get_if<RText>(&item); t && !t->text.trimmed().isEmpty()) {
                const QString want = pdfSafe(t->text).simplified();
                // A line is recognised by its first 12 characters, searched from the previous
                // match onwards, so a line printed too early is not found.
                const qsizetype found = text.indexOf(want.left(12), at);
                QVERIFY2(found >= 0, qPrintable(QStringLiteral("missing or out of order: ") + want + "\n" + text));
                at = found;
            }
        }
        // The word has five code units, two of them combining signs, and each becomes one question
        // mark.
        QVERIFY(text.contains(QStringLiteral("Chai ????? 250 g")));
        QCOMPARE(pdf.barcodes(), QStringList{QStringLiteral("T1-000042")});
        // The installed Courier-metric font, embedded: the columns line up
        // whatever fonts the PC has.
        const QString fonts = pdf.fonts();
        QVERIFY2(fonts.contains(QStringLiteral("NimbusMonoPS-Regular")) && fonts.contains(QStringLiteral("NimbusMonoPS-Bold")),
            qPrintable(fonts));
    }

    void theA4InvoiceNamesItsKindAndTaxes_data()
    {
        QTest::addColumn<std::optional<QString>>("gstin");
        QTest::addColumn<bool>("interState");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("hasNot");
        QTest::newRow("registered, within the state")
            << std::optional<QString>("29AABCA1234F1Z5") << false
            << QStringList{"TAX INVOICE", "GSTIN: 29AABCA1234F1Z5", "Place of supply: Karnataka (29)", "GST rate", "CGST @ 9%",
                   "SGST @ 9%", "Total (Rs.)"}
            << QStringList{"IGST"};
        QTest::newRow("registered, inter-state") << std::optional<QString>("29AABCA1234F1Z5") << true
                                                 << QStringList{"TAX INVOICE", "IGST @ 18%"} << QStringList{"CGST"};
        // "TAX INVOICE" contains "INVOICE", so the wanted word alone would accept the wrong title.
        // The list of absent texts is what tells the two kinds apart.
        QTest::newRow("unregistered") << std::optional<QString>() << false << QStringList{"INVOICE", "CGST @ 9%", "SGST @ 9%"}
                                      << QStringList{"TAX INVOICE", "GST rate", "Place of supply"};
    }
    void theA4InvoiceNamesItsKindAndTaxes()
    {
        QFETCH(std::optional<QString>, gstin);
        QFETCH(bool, interState);
        QFETCH(QStringList, has);
        QFETCH(QStringList, hasNot);
        ReceiptDoc doc = pdfBill(2, gstin);
        doc.interState = interState;
        const PdfFile pdf(await(buildA4InvoicePdf(doc, true, std::nullopt)));
        const QString text = pdf.layoutText();
        for (const QString& s : has)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
        for (const QString& s : hasNot)
            QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral(" present in:\n") + text));
        // The header before the items, the totals after them, the signature last.
        QVERIFY(text.contains(QStringLiteral("Paid by UPI: Rs. 354.00 (ref UPI123)")));
        // Totals stand beside the words and payments, so only rows are ordered.
        const QStringList order{"Invoice no: T1-000042", "Item", "Chai ????? 250 g", "Amount in words", "Total (Rs.)",
            "Authorised signatory", "Page 1 of 1"};
        qsizetype at = 0;
        for (const QString& s : order) {
            const qsizetype found = text.indexOf(s, at);
            QVERIFY2(found >= 0, qPrintable(s + QStringLiteral(" missing or out of order in:\n") + text));
            at = found;
        }
        // A4 is 210 by 297 mm, which is 595.3 by 841.9 pt, rounded to whole points.
        QCOMPARE(pdf.pageSize().toSize(), QSize(595, 842));
        QCOMPARE(pdf.barcodes(), QStringList{QStringLiteral("T1-000042")});
    }

    // The roll and the A4 invoice of one bill name the same CGST and SGST
    // rate, an odd rate's half basis point included.
    void theA4InvoiceHalvesTheRateAsTheRollDoes_data()
    {
        QTest::addColumn<int>("rateBps");
        QTest::addColumn<QString>("half");
        // Half of 25 basis points is 12.5, or 0.125 %. Halving as a whole number would give 12 and
        // print 0.12 %.
        QTest::newRow("0.25 %") << 25 << "0.125%";
        QTest::newRow("0.03 %") << 3 << "0.015%";
        // A half that is a whole number of basis points but not a whole percent keeps two
        // decimals.
        QTest::newRow("5 %") << 500 << "2.50%";
    }
    void theA4InvoiceHalvesTheRateAsTheRollDoes()
    {
        QFETCH(int, rateBps);
        QFETCH(QString, half);
        ReceiptDoc doc = pdfBill(1);
        // The replaced line needs matching tax sums and a tax row at the new rate, set below. The
        // gross, total and payment stay as pdfBill made them, because this test reads nothing but
        // the rate labels.
        doc.lines[0] = line(QStringLiteral("Gold coin"), 1, 1000000, rateBps);
        doc.taxableMinor = doc.lines[0].taxableMinor;
        doc.taxMinor = doc.lines[0].taxMinor;
        doc.taxRows = {TaxRow{rateBps, doc.taxableMinor, doc.taxMinor}};

        QStringList roll;
        for (const RItem& item : receiptLayout(doc, false, 48)) {
            if (const auto* t = std::get_if<RText>(&item))
                roll << t->text;
        }
        const QString rolled = roll.join(u'\n');
        // The roll writes no space after the @ and the A4 invoice does, so the two searches differ
        // by that space.
        QVERIFY2(rolled.contains(QStringLiteral("CGST @") + half), qPrintable(rolled));
        QVERIFY2(rolled.contains(QStringLiteral("SGST @") + half), qPrintable(rolled));

        const QString text = PdfFile(await(buildA4InvoicePdf(doc, false, std::nullopt))).layoutText();
        QVERIFY2(text.contains(QStringLiteral("CGST @ ") + half), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("SGST @ ") + half), qPrintable(text));
    }

    void aLongInvoiceRunsOntoAPageWithTheTableHeader()
    {
        // 45 lines are too many for one page, which forces the break.
        const PdfFile pdf(await(buildA4InvoicePdf(pdfBill(45), false, std::nullopt)));
        QCOMPARE(pdf.pages(), 2);
        const QString first = pdf.layoutText(1);
        const QString second = pdf.layoutText(2);
        QVERIFY2(first.contains(QStringLiteral("Page 1 of 2")), qPrintable(first));
        QVERIFY2(second.contains(QStringLiteral("Page 2 of 2")), qPrintable(second));
        // The gaps between the headings depend on the column layout, so any run of white space is
        // accepted.
        QVERIFY(second.contains(QRegularExpression(QStringLiteral("#\\s+Item\\s+HSN\\s+Qty\\s+Rate"))));
        // The last row must stand on the second page and not also on the first.
        QVERIFY(second.contains(QStringLiteral("Item 45")));
        QVERIFY(!first.contains(QStringLiteral("Item 45")));
        // No barcode asked for, none drawn.
        QCOMPARE(pdf.barcodes(2), QStringList());
    }

    void aBuyerBoxOnlyForANamedBuyer()
    {
        ReceiptDoc doc = pdfBill();
        doc.customerPoRef = QStringLiteral("PO-7");
        // An order reference alone does not open the box: it takes a buyer's name, after which the
        // reference is printed inside it.
        QVERIFY(!PdfFile(await(buildA4InvoicePdf(doc, false, std::nullopt))).layoutText().contains(QStringLiteral("Bill to")));
        doc.buyerName = QStringLiteral("Meena Traders");
        doc.onAccountMinor = 500;
        const QString text = PdfFile(await(buildA4InvoicePdf(doc, false, std::nullopt))).layoutText();
        // No GSTIN is set for the buyer, which the box states as "Unregistered". The seller's own
        // GSTIN line cannot satisfy this search.
        for (const char* s : {"Bill to", "Meena Traders", "GSTIN: Unregistered", "Your order: PO-7"})
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
    }
};

POS_TEST_MAIN(ReceiptPdfTest)
#include "receipt_pdf_test.moc"
