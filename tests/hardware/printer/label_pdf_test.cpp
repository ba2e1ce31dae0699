#include "hardware/printer/label_layout.h"
#include "hardware/printer/label_pdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"

using namespace pos;
using pos::test::await;

namespace {

constexpr double kPt = 72.0 / 25.4;

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        return QStringLiteral("<%1 did not run: %2>").arg(program, p.errorString());
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of the text layer and its box in points.
struct Word {
    QString text;
    QRectF box;
};

class PdfFile {
public:
    explicit PdfFile(const QByteArray& bytes) : m_path(m_dir.filePath(QStringLiteral("labels.pdf")))
    {
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString text(int page) const
    {
        return run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_path,
                QStringLiteral("-")})
            .simplified();
    }
    QList<Word> words(int page) const
    {
        const QString html = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                m_path, QStringLiteral("-")});
        static const QRegularExpression word(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        QList<Word> out;
        for (const auto& m : word.globalMatch(html)) {
            out << Word{m.captured(5),
                QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
        }
        return out;
    }
    QString info() const { return run(QStringLiteral("pdfinfo"), {m_path}); }
    int pages() const
    {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QSizeF pageSize() const
    {
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info());
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }
    // Every barcode a reader finds on the page rendered at 300 dpi, sorted.
    QStringList barcodes(int page) const
    {
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_path, prefix});
        QStringList found = run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), prefix + ".png"})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        found.sort();
        return found;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

LabelJob job(QList<LabelLine> lines, LabelSize size = {})
{
    return LabelJob{QStringLiteral("Anand Stores"), size, std::move(lines)};
}

LabelLine tea(int copies = 1, std::optional<double> price = 10.0)
{
    return LabelLine{QStringLiteral("Tea 250 g"), QStringLiteral("8901234567890"), copies, price};
}

const Word* find(const QList<Word>& words, const QString& text, int nth = 0)
{
    for (const Word& w : words) {
        if (w.text == text && nth-- == 0)
            return &w;
    }
    return nullptr;
}

} // namespace

class LabelPdfTest : public QObject {
    Q_OBJECT

private slots:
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
        for (int page = 1; page <= 3; ++page)
            QCOMPARE(pdf.text(page), QStringLiteral("Anand Stores Chai ? é 8901234567890 Rs. 10"));
        QCOMPARE(pdf.barcodes(2), QStringList{QStringLiteral("8901234567890")});
    }

    // 3 + 2 labels two across: [T,T], [T,S] and the left label alone.
    void twoAcrossPagesHoldARowAtItsRealSize()
    {
        LabelLine other{QStringLiteral("Sugar"), QStringLiteral("ABC-42"), 2, std::nullopt};
        const LabelSize size{50, 25, 2, 2};
        const QPageLayout format = labelPageFormat(size);
        QCOMPARE(format.pageSize().size(QPageSize::Millimeter), QSizeF(102, 25));
        QCOMPARE(format.margins(), QMarginsF());

        const PdfFile pdf(await(buildLabelPdf(job({tea(3), other}, size))));
        QCOMPARE(pdf.pages(), 3);
        // The writer rounds the page to whole points.
        QVERIFY2(qAbs(pdf.pageSize().width() - 289.13) < 1 && qAbs(pdf.pageSize().height() - 70.87) < 1, qPrintable(pdf.info()));
        QCOMPARE(pdf.barcodes(2), (QStringList{"8901234567890", "ABC-42"}));
        QCOMPARE(pdf.barcodes(3), QStringList{"ABC-42"});
        // The right label is the left one moved 52 mm.
        const QList<Word> words = pdf.words(1);
        const Word* left = find(words, "Anand");
        const Word* right = find(words, "Anand", 1);
        QVERIFY(left && right);
        QVERIFY2(qAbs(right->box.left() - left->box.left() - 147.40) < 0.2, qPrintable(QString::number(right->box.left())));
        QCOMPARE(pdf.text(3), QStringLiteral("Anand Stores Sugar ABC-42"));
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
        const QList<Word> words = pdf.words(1);
        const Word* rs = find(words, "Rs.");
        const Word* price = find(words, "10");
        const Word* code = find(words, "8901234567890");
        QVERIFY(rs && price && code);
        const LabelLayout layout(size, true);
        const double dot = kPt / 8;
        QCOMPARE(price->box.left() > code->box.right(), beside);
        QCOMPARE(price->box.top() < code->box.top(), beside);
        const double middle = (rs->box.left() + price->box.right()) / 2;
        QVERIFY2(qAbs(middle - layout.priceCenterX() * dot) < 1.5, qPrintable(QString::number(middle)));
        // Word boxes grow with the font: 13 points beside, 9 under, against
        // the 6 points of the barcode text.
        const double ratio = price->box.height() / code->box.height();
        QVERIFY2(qAbs(ratio - (beside ? 13 : 9) / 6.0) < 0.1, qPrintable(QString::number(ratio)));
        QCOMPARE(pdf.barcodes(1), QStringList{"8901234567890"});
    }
};

QTEST_MAIN(LabelPdfTest)
#include "label_pdf_test.moc"
