/*
 * Checks the bytes that labelCommands writes for a label job in TSPL, EZPL and ZPL. Many tests
 * take the job of teaJob, change one thing and look for the expected command text, so the
 * positions of the worked example are the baseline for the others. Qt Test runs a slot ending in
 * _data first, then the slot of the same name once for each row it added. At the default 203 dpi
 * the expected numbers follow 8 dots per mm, so a 50 mm label is 400 dots wide with its centre at
 * 200.
 */
#include "hardware/printer/label_commands.h"

#include <QTest>
#include <algorithm>

#include "support/test_main.h"

using namespace pos;

namespace {

// The worked example: 50 × 25 mm, "Shop", "Tea", "1234", Rs. 10, 2 copies.
LabelJob teaJob()
{
    // Returned by value, so a test may change size, price or copies of its own job without
    // touching another test's.
    return LabelJob{QStringLiteral("Shop"), LabelSize{}, {LabelLine{QStringLiteral("Tea"), QStringLiteral("1234"), 2, 10.0}}};
}

// The last line gets its CR LF too, because a printer acts on a command line only once it has
// ended. An empty list would give one lone CR LF, not an empty text.
QString crlf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

// Sent once ahead of the labels, with the values of a default setup. twoAcrossShareRowsAndPitch
// depends on there being seven lines: index 7 is then the first CLS and index 8 the first text.
const QStringList kTsplHeader{
    "SIZE 50 mm,25 mm", "GAP 2 mm,0 mm", "DIRECTION 1,0", "REFERENCE 0,0", "DENSITY 8", "SPEED 4", "CODEPAGE 1252"};

// Overwrites the language in its own copy of the setup, so a language set there by the caller has
// no effect. Latin-1 decoding gives one character per byte, so no byte is lost or merged before
// the tests search the text.
QString render(LabelLanguage language, const LabelJob& job, LabelPrinterSetup setup = {})
{
    setup.language = language;
    return QString::fromLatin1(labelCommands(job, setup));
}

} // namespace

class LabelCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void theWorkedExampleByteForByte_data()
    {
        QTest::addColumn<LabelLanguage>("language");
        QTest::addColumn<QString>("want");
        // TSPL texts are placed by their left edge, so x is the centre less half the width. "Shop"
        // is 4 × 8 = 32 dots, 200 - 16 = 184; "Tea" is 3 × 12 = 36, giving 182; the barcode is 57
        // modules of 2 dots = 114, giving 143; the price is 6 × 16 = 96, giving 152. The copies go
        // into PRINT, so the drawing commands are sent once.
        QTest::newRow("TSPL") << LabelLanguage::tspl
                              << crlf(kTsplHeader
                                     + QStringList{"CLS", R"(TEXT 184,10,"1",0,1,1,"Shop")", R"(TEXT 182,30,"2",0,1,1,"Tea")",
                                         R"(BARCODE 143,56,"128",64,0,0,2,2,"1234")", R"(TEXT 184,126,"1",0,1,1,"1234")",
                                         R"(TEXT 152,146,"3",0,1,1,"Rs. 10")", "PRINT 1,2"});
        // The bars start at 143 as in TSPL, but the text positions fit an estimated width: the
        // price counts as 129 dots (see ezplWidthEstimate), and 200 - 64.5 = 135.5 is written as
        // 136. Darkness 8 becomes ^H10, and ^P2 carries the copies.
        QTest::newRow("EZPL") << LabelLanguage::ezpl
                              << crlf({"^Q25,2", "^W50", "^H10", "^P2", "^S3", "^C1", "^R0", "^L", "AA,183,10,1,1,0,0,Shop",
                                     "AB,183,30,1,1,0,0,Tea", "BQ,143,56,2,4,64,0,0,1234", "AA,179,126,1,1,0,0,1234",
                                     "AE,136,146,1,1,0,0,Rs. 10", "E"});
        // ^FB centres each text in the 376 dots between the 12-dot margins, so no text width is
        // needed here; the barcode still needs its computed x of 143. The whole job is one line
        // with a single line feed at the end, which the line count in
        // textFromTheBackendCannotBreakOut relies on.
        QTest::newRow("ZPL") << LabelLanguage::zpl
                             << "~SD16^XA^CI0^PW400^LL200^LH0,0^PR4^FO12,10^A0N,16,14^FB376,1,0,C^FDShop^FS^FO12,30^A0N,20,"
                                "18^FB376,1,0,C^FDTea^FS^FO143,56^BY2^BCN,64,N,N,N,A^FD1234^FS^FO12,126^A0N,16,14^FB376,1,0,"
                                "C^FD1234^FS^FO12,146^A0N,28,24^FB376,1,0,C^FDRs. 10^FS^PQ2^XZ\n";
    }
    void theWorkedExampleByteForByte()
    {
        QFETCH(LabelLanguage, language);
        QFETCH(QString, want);
        LabelPrinterSetup setup;
        setup.language = language;
        QCOMPARE(labelCommands(teaJob(), setup), want.toLatin1());
    }

    // 300 dpi counts as 12 dots per mm, so distances grow by 1.5: y 10 becomes 15, the bar height
    // 64 becomes 96 and the module 2 becomes 3. TSPL moves to its next fixed font, 12 dots wide,
    // so "Shop" is 48 dots and starts at 300 - 24 = 276. SIZE is given in mm and must not scale.
    void at300DpiEveryDistanceScales()
    {
        LabelPrinterSetup setup;
        setup.dpi = 300;
        const QStringList tspl = render(LabelLanguage::tspl, teaJob(), setup).split("\r\n");
        QVERIFY(tspl.contains(R"(TEXT 276,15,"2",0,1,1,"Shop")"));
        QVERIFY(tspl.contains(R"(BARCODE 215,84,"128",96,0,0,3,3,"1234")"));
        QVERIFY(tspl.contains("SIZE 50 mm,25 mm"));
        const QString zpl = render(LabelLanguage::zpl, teaJob(), setup);
        QVERIFY2(zpl.contains("^PW600^LL300") && zpl.contains("^FO18,15^A0N,24,21^FB564,1,0,C^FDShop^FS")
                && zpl.contains("^FO215,84^BY3^BCN,96,N,N,N,A^FD1234^FS"),
            qPrintable(zpl));
        // EZPL measures its fonts at the printer's own dpi.
        const QString ezpl = render(LabelLanguage::ezpl, teaJob(), setup);
        QVERIFY2(ezpl.contains("\r\nAA,275,15,1,1,0,0,Shop\r\n") && ezpl.contains("\r\nBQ,215,84,3,6,96,0,0,1234\r\n"),
            qPrintable(ezpl));
    }

    // Three copies two across make one full row and one row with the left label alone. The right
    // label lies one pitch further, 50 + 2 = 52 mm or 416 dots: 184 becomes 600 and the barcode's
    // 143 becomes 559. The two rows differ, so each is drawn and printed by itself.
    void twoAcrossShareRowsAndPitch()
    {
        LabelJob job = teaJob();
        job.size.across = 2;
        job.lines[0].copies = 3;
        const QString tspl = render(LabelLanguage::tspl, job);
        const QStringList lines = tspl.split("\r\n");
        QCOMPARE(lines[0], QStringLiteral("SIZE 102 mm,25 mm"));
        QCOMPARE(tspl.count("PRINT 1,1"), 2);
        QCOMPARE(tspl.count("CLS"), 2);
        // Each row starts with CLS, so the second one marks where the first row ends. The slice of
        // ten lines from index 8 is the first row: five commands for each of its two labels.
        const qsizetype second = lines.indexOf("CLS", lines.indexOf("CLS") + 1);
        // Left and right label of the first row, then the left one alone.
        QCOMPARE(
            lines.mid(8, 10).filter("Shop"), (QStringList{R"(TEXT 184,10,"1",0,1,1,"Shop")", R"(TEXT 600,10,"1",0,1,1,"Shop")"}));
        QVERIFY(lines.contains(R"(BARCODE 559,56,"128",64,0,0,2,2,"1234")"));
        QCOMPARE(lines.mid(second).filter("Shop"), QStringList{R"(TEXT 184,10,"1",0,1,1,"Shop")"});

        const QString zpl = render(LabelLanguage::zpl, job);
        // The half-empty row keeps the full width, 102 mm × 8 = 816 dots, in both formats.
        QCOMPARE(zpl.count("^PW816^LL200"), 2);
        QVERIFY(zpl.contains("^FO428,10^A0N,16,14^FB376,1,0,C^FDShop^FS"));
        const QString ezpl = render(LabelLanguage::ezpl, job);
        QCOMPARE(ezpl.count("^W102\r\n"), 2);
        QVERIFY(ezpl.contains("AA,599,10,1,1,0,0,Shop"));
    }

    // Backend text never becomes a command: control characters are spaces
    // in every language, then each language's own rule applies.
    void textFromTheBackendCannotBreakOut_data()
    {
        QTest::addColumn<LabelLanguage>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        // The quote ends a TSPL string, so it becomes an apostrophe. The length stays 8
        // characters, and 200 - 8 × 12 / 2 = 152.
        QTest::newRow("TSPL quote") << LabelLanguage::tspl << "5\" nails"
                                    << "TEXT 152,30,\"2\",0,1,1,\"5' nails\"";
        // CR and LF become one space each, not one for the pair. That makes 15 characters of 12
        // dots, and 200 - 90 = 110.
        QTest::newRow("TSPL line feed") << LabelLanguage::tspl << "Tea\r\nPRINT 1,99"
                                        << R"(TEXT 110,30,"2",0,1,1,"Tea  PRINT 1,99")";
        // Caret and tilde start ZPL commands, so they turn into spaces here; the EZPL row below
        // keeps its caret.
        QTest::newRow("ZPL caret and tilde") << LabelLanguage::zpl << "Tea^XZ~JA"
                                             << "^FDTea XZ JA^FS";
        QTest::newRow("ZPL line feed") << LabelLanguage::zpl << "Tea\n^XA"
                                       << "^FDTea  XA^FS";
        QTest::newRow("EZPL line feed") << LabelLanguage::ezpl << "Tea\nE\n^P99"
                                        << ",Tea E ^P99\r\n";
        // DEL counts as a control character as well, and the space it leaves at the end is not
        // trimmed.
        QTest::newRow("EZPL tab and DEL") << LabelLanguage::ezpl << QStringLiteral("Tea\tx\x7f") << ",Tea x \r\n";
        // A character outside Latin-1 prints as a question mark, while é has a Latin-1 byte and
        // stays.
        QTest::newRow("above Latin-1") << LabelLanguage::tspl << QStringLiteral("Chai ₹ é") << "\"Chai ? é\"";
    }
    void textFromTheBackendCannotBreakOut()
    {
        QFETCH(LabelLanguage, language);
        QFETCH(QString, name);
        QFETCH(QString, line);
        LabelJob job = teaJob();
        job.lines[0].name = name;
        job.lines[0].copies = 1;
        // The title takes the same text, so the checks below cover both fields that are free text.
        job.title = name;
        const QByteArray bytes = labelCommands(job, LabelPrinterSetup{}.copyWith({.language = language}));
        const QString text = QString::fromLatin1(bytes);
        QVERIFY2(text.contains(line), qPrintable(text));
        // Exactly the lines of the plain job: nothing was split off.
        const QByteArray plain = labelCommands(teaJob(), LabelPrinterSetup{}.copyWith({.language = language}));
        // The plain job asks for 2 copies and this one for 1, yet the counts can be compared
        // because copies are a number inside a command, not extra lines.
        QCOMPARE(bytes.count('\n'), plain.count('\n'));
        if (language == LabelLanguage::zpl)
            QVERIFY(bytes.count("^XA") == 1 && bytes.count("^XZ") == 1);
        // Without the cast, é (0xE9) would be negative where char is signed and fail the test. DEL
        // is 0x7F and passes this check, so its own row relies on the exact text above.
        for (const char c : bytes)
            QVERIFY(uchar(c) >= 0x20 || c == '\r' || c == '\n');
    }

    // Only TSPL puts its data between quotes, so only there is the character replaced; the other
    // two languages must pass the barcode value on unchanged.
    void aQuoteInTheBarcodeValue()
    {
        LabelJob job = teaJob();
        job.lines[0].barcode = QStringLiteral("AB\"1");
        QVERIFY(render(LabelLanguage::tspl, job).contains("\"128\",64,0,0,2,2,\"AB'1\""));
        QVERIFY(render(LabelLanguage::zpl, job).contains("^FDAB\"1^FS"));
        QVERIFY(render(LabelLanguage::ezpl, job).contains(",0,0,AB\"1"));
    }

    void darknessAndMedia_data()
    {
        QTest::addColumn<int>("darkness");
        QTest::addColumn<LabelMedia>("media");
        QTest::addColumn<QString>("tspl");
        QTest::addColumn<QString>("zpl");
        QTest::addColumn<QString>("ezpl");
        // Each expected text runs on into the next command, so it also proves where the media
        // command stands: before SIZE in TSPL, after ^PR4 in ZPL and just before ^L in EZPL. With
        // LabelMedia::printer the same stretch must hold no media command.
        QTest::newRow("15, ribbon") << 15 << LabelMedia::ribbon << "SET RIBBON ON\r\nSIZE"
                                    << "~SD30^XA^CI0^PW400^LL200^LH0,0^PR4^MTT^FO"
                                    << "^H19\r\n^P2\r\n^S3\r\n^C1\r\n^R0\r\n^AT\r\n^L";
        QTest::newRow("1, thermal") << 1 << LabelMedia::thermal << "SET RIBBON OFF\r\nSIZE"
                                    << "~SD02^XA^CI0^PW400^LL200^LH0,0^PR4^MTD^FO"
                                    << "^H1\r\n^P2\r\n^S3\r\n^C1\r\n^R0\r\n^AD\r\n^L";
        QTest::newRow("4, as on the printer") << 4 << LabelMedia::printer << "SIZE"
                                              << "~SD08^XA^CI0^PW400^LL200^LH0,0^PR4^FO"
                                              << "^H5\r\n^P2\r\n^S3\r\n^C1\r\n^R0\r\n^L";
        // copyWith does not limit darkness, so the command writer has to. 40 is treated as 15,
        // which gives DENSITY 15, ~SD30 and ^H19.
        QTest::newRow("out of range") << 40 << LabelMedia::printer << "SIZE"
                                      << "~SD30^XA"
                                      << "^H19\r\n";
    }
    void darknessAndMedia()
    {
        QFETCH(int, darkness);
        QFETCH(LabelMedia, media);
        QFETCH(QString, tspl);
        QFETCH(QString, zpl);
        QFETCH(QString, ezpl);
        const LabelPrinterSetup setup = LabelPrinterSetup{}.copyWith({.darkness = darkness, .media = media});
        const QString t = render(LabelLanguage::tspl, teaJob(), setup);
        QVERIFY2(t.startsWith(tspl), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("\r\nDENSITY %1\r\n").arg(std::clamp(darkness, 0, 15))));
        QVERIFY(render(LabelLanguage::zpl, teaJob(), setup).startsWith(zpl));
        const QString e = render(LabelLanguage::ezpl, teaJob(), setup);
        QVERIFY2(e.contains(QStringLiteral("\r\n") + ezpl), qPrintable(e));
    }

    // A wide label sets the price beside the barcode in the larger font.
    void priceBesideOnAWideLabel()
    {
        LabelJob job = teaJob();
        job.size = LabelSize{75, 50, 1, 2};
        // The price column has its centre at dot 468 (see theFaceGeometry). In TSPL 6 characters
        // of 24 dots are 144, and 468 - 72 = 396; in ZPL the 240-dot block from 348 has the same
        // centre.
        QVERIFY(render(LabelLanguage::tspl, job).contains(R"(TEXT 396,184,"4",0,1,1,"Rs. 10")"));
        QVERIFY(render(LabelLanguage::zpl, job).contains("^FO348,184^A0N,40,34^FB240,1,0,C^FDRs. 10^FS"));
        QVERIFY(render(LabelLanguage::ezpl, job).contains("AF,385,184,1,1,0,0,Rs. 10"));
    }

    void shiftsMoveEverythingAndStopAtZero()
    {
        // -2 mm is 16 dots up: "Tea" goes from 30 to 14 and the barcode from 56 to 40, while
        // "Shop" would reach 10 - 16 = -6 and is held at 0.
        const LabelPrinterSetup up = LabelPrinterSetup{}.copyWith({.shiftXMm = -1.0, .shiftYMm = -2.0});
        const QStringList lines = render(LabelLanguage::tspl, teaJob(), up).split("\r\n");
        // Texts keep to 6 dots from the label's edge; y under 0 prints at 0.
        QVERIFY(lines.contains(R"(TEXT 184,0,"1",0,1,1,"Shop")"));
        QVERIFY(lines.contains(R"(TEXT 182,14,"2",0,1,1,"Tea")"));
        QVERIFY(lines.contains(R"(BARCODE 143,40,"128",64,0,0,2,2,"1234")"));
        const QString zpl = render(LabelLanguage::zpl, teaJob(), up);
        QVERIFY2(zpl.contains("^FO4,0^A0N,16,14") && zpl.contains("^FO143,40^BY2"), qPrintable(zpl));
        // 1.5 mm is 12 dots to the right, so the text block moves from 12 to 24 and the barcode
        // from 143 to 155.
        const QString right = render(LabelLanguage::zpl, teaJob(), LabelPrinterSetup{}.copyWith({.shiftXMm = 1.5}));
        QVERIFY2(right.contains("^FO24,10^A0N,16,14") && right.contains("^FO155,56^BY2"), qPrintable(right));
    }

    // TSPL and the ZPL darkness command stand outside the labels and are sent even with nothing to
    // print, so empty output is no general sign of an empty job. EZPL repeats its settings with
    // the label and therefore gives nothing.
    void noCopiesGivesOnlyTheHeaders()
    {
        LabelJob job = teaJob();
        job.lines[0].copies = 0;
        QCOMPARE(render(LabelLanguage::tspl, job), crlf(kTsplHeader));
        QCOMPARE(render(LabelLanguage::zpl, job), QStringLiteral("~SD16"));
        QCOMPARE(render(LabelLanguage::ezpl, job), QString());
    }

    void calibrationPerLanguage_data()
    {
        QTest::addColumn<LabelLanguage>("language");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("TSPL") << LabelLanguage::tspl << QByteArray("GAPDETECT\r\n");
        QTest::newRow("ZPL") << LabelLanguage::zpl << QByteArray("~JC\n");
        QTest::newRow("EZPL") << LabelLanguage::ezpl << QByteArray("~S,SENSOR\r\n");
    }
    void calibrationPerLanguage()
    {
        QFETCH(LabelLanguage, language);
        QFETCH(QByteArray, bytes);
        QCOMPARE(calibrateCommands(LabelPrinterSetup{}.copyWith({.language = language})), bytes);
    }

    // One transmission: a TSPL job numbered 1, EZPL 2, ZPL 3, each one label
    // of the setup's size and dpi whatever language the setup names.
    void theLanguageTestSendsAllThree()
    {
        // The setup names ZPL on purpose: the result must still hold all three languages, in the
        // order of the array below.
        const LabelPrinterSetup setup
            = LabelPrinterSetup{}.copyWith({.language = LabelLanguage::zpl, .labelSize = LabelSize{38, 25, 1, 2}});
        const QByteArray bytes = languageTestCommands(setup, QStringLiteral("Anand"));
        QByteArray want;
        const LabelLanguage order[] = {LabelLanguage::tspl, LabelLanguage::ezpl, LabelLanguage::zpl};
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            const LabelJob job{QStringLiteral("Anand"), setup.labelSize,
                {LabelLine{"Language test number " + n, "TORV0000000" + n, 1, std::nullopt}}};
            want += labelCommands(job, setup.copyWith({.language = order[i]}));
            QCOMPARE(languageOfTestNumber(i + 1), std::optional<LabelLanguage>(order[i]));
        }
        QCOMPARE(bytes, want);
        // The name is 22 characters and must fit the 38 mm label uncut, or these searches find
        // nothing.
        const qsizetype tspl = bytes.indexOf("\"Language test number 1\"");
        const qsizetype ezpl = bytes.indexOf(",Language test number 2\r\n");
        const qsizetype zpl = bytes.indexOf("^FDLanguage test number 3^FS");
        QVERIFY(tspl > 0 && ezpl > tspl && zpl > ezpl);
        // 38 mm is 304 dots, so the size reached all three jobs.
        QVERIFY(bytes.contains("SIZE 38 mm,25 mm\r\n") && bytes.contains("^W38\r\n") && bytes.contains("^PW304^"));
        QVERIFY(
            bytes.contains("\"TORV00000001\"") && bytes.contains(",TORV00000002\r\n") && bytes.contains("^FDTORV00000003^FS"));
        QCOMPARE(languageOfTestNumber(4), std::nullopt);
    }

    void ezplWidthEstimate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("width");
        QTest::newRow("capitals and digits") << "AB12" << 10.0 << 25;
        QTest::newRow("lower case and space") << "ab c" << 10.0 << 17;
        // 14 points at 203 dpi are 203 × 14 / 72, about 39.5 dots. Lower case and spaces count as
        // narrower than capitals and digits: at height 10, four characters give 17 above and 25 in
        // the first row.
        QTest::newRow("Rs. 10 in E") << "Rs. 10" << 203 * 14 / 72.0 << 129;
        QTest::newRow("empty") << "" << 10.0 << 0;
    }
    void ezplWidthEstimate()
    {
        QFETCH(QString, text);
        QFETCH(double, height);
        QFETCH(int, width);
        QCOMPARE(ezplTextWidth(text, height), width);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included here, after the
// class it refers to.
POS_TEST_GUILESS_MAIN(LabelCommandsTest)
#include "label_commands_test.moc"
