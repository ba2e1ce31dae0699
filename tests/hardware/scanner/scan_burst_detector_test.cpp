/*
 * Feeds timed key scripts to a ScanBurstDetector and checks which codes it reports and what it
 * records about the last read. play() turns a script into add() and flush() calls; the detector
 * keeps its buffer and last read between calls, so a test can continue a burst with a second
 * script. The remaining tests build ScanRead values directly and check how they are worded, and
 * which problems scanProblems finds in them and in what order.
 */
#include "hardware/scanner/scan_burst_detector.h"
#include "hardware/scanner/scan_problems.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;
using namespace std::chrono;

namespace {

// A key script: "c@ms" types c at that time; <enter>, <tab>, <shift> and
// <ctrl-a> are keys; <flush> is the idle finish. Returns every code reported.
QStringList play(ScanBurstDetector& d, const QString& script)
{
    QStringList codes;
    // Tokens are parted by spaces, so a script cannot type a space.
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Has no time stamp, so it is handled before the '@' is looked for.
        if (token == QLatin1String("<flush>")) {
            if (auto code = d.flush()) {
                codes << *code;
            }
            continue;
        }
        // The last '@' parts key from time, so "@@10" types an '@' at 10 ms.
        const qsizetype at = token.lastIndexOf(QLatin1Char('@'));
        const QString key = token.left(at);
        // Scripts count in milliseconds, the detector in microseconds; the conversion is exact.
        const microseconds stamp = milliseconds(token.mid(at + 1).toLongLong());
        // Stays empty for Enter, Tab and Shift, which reach the detector without text.
        std::optional<QString> text;
        bool enter = false;
        bool tab = false;
        if (key == QLatin1String("<enter>")) {
            enter = true;
        } else if (key == QLatin1String("<tab>")) {
            tab = true;
        } else if (key == QLatin1String("<ctrl-a>")) {
            // Ctrl+A does carry text, the control character U+0001, so it is the detector that has
            // to keep it out of the code.
            text = QString(QChar(1));
        } else if (key != QLatin1String("<shift>")) {
            // Shift skips this and is passed on with no text and no flag, yet its stamp still
            // counts.
            text = key;
        }
        if (auto code = d.add(stamp, text, enter, tab)) {
            codes << *code;
        }
    }
    return codes;
}

} // namespace

class ScanBurstDetectorTest : public QObject {
    Q_OBJECT

private slots:
    void bursts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("ending"); // of the last read; -1 when none
        QTest::addColumn<qint64>("averageUs");
        QTest::addColumn<qint64>("slowestUs");

        // Endings are held as int so that -1 can stand for a row without a read.
        const int enter = int(ScanEnding::enter);
        // The average spans the characters without the ending key: 30 ms from 1 to 4 over three
        // gaps gives 10000 us.
        QTest::newRow("scanner burst, Enter") << "1@0 2@10 3@20 4@30 <enter>@40" << QStringList{"1234"} << enter
                                              << qint64(10000) << qint64(10000);
        // Four characters are the least that make a code; the timing here is as good as in the row
        // above.
        QTest::newRow("three characters are no code") << "1@0 2@10 3@20 <enter>@30" << QStringList{} << -1 << qint64(0)
                                                      << qint64(0);
        // Gaps of 120 ms are over the limit, so the burst starts again at each key and Enter finds
        // only the 5.
        QTest::newRow("hand typing never reports")
            << "1@0 2@120 3@240 4@360 5@480 <enter>@500" << QStringList{} << -1 << qint64(0) << qint64(0);
        // Enter comes 81 ms after the 4, one more than the gap allowed in the next row.
        QTest::newRow("Enter too late clears the burst")
            << "1@0 2@10 3@20 4@30 <enter>@111" << QStringList{} << -1 << qint64(0) << qint64(0);
        QTest::newRow("a gap of exactly 80 ms keeps the burst")
            << "1@0 2@80 3@160 4@240 <enter>@320" << QStringList{"1234"} << enter << qint64(80000) << qint64(80000);
        QTest::newRow("ended by Tab") << "a@0 b@5 c@10 d@15 <tab>@20" << QStringList{"abcd"} << int(ScanEnding::tab)
                                      << qint64(5000) << qint64(5000);
        QTest::newRow("no ending key, idle finish")
            << "1@0 2@10 3@20 4@30 5@40 6@50 7@60 8@70 <flush>" << QStringList{"12345678"} << int(ScanEnding::none)
            << qint64(10000) << qint64(10000);
        // The 180 ms before the 5 drop the buffered 123, and the 5 opens a new burst. The average
        // counts from there: 30 ms over three gaps.
        QTest::newRow("short burst without ending is forgotten at the next slow key")
            << "1@0 2@10 3@20 5@200 6@210 7@220 8@230 <enter>@240" << QStringList{"5678"} << enter << qint64(10000)
            << qint64(10000);
        // Shift at 70 is the reference for B; the average truncates to whole us.
        QTest::newRow("Shift counts as typing")
            << "A@0 <shift>@70 B@140 C@150 D@160 <enter>@170" << QStringList{"ABCD"} << enter << qint64(53333)
            << qint64(70000);
        // Gaps are measured from key to key, buffered or not: the emoji at 20 keeps the slowest at
        // 10 ms, though 2 and 3 are 20 ms apart. The average counts buffered characters: 40 ms
        // over three gaps gives 13333 us.
        QTest::newRow("control characters and non-BMP characters are not buffered")
            << QString::fromUtf8("1@0 <ctrl-a>@5 2@10 \U0001F600@20 3@30 4@40 <enter>@50") << QStringList{"1234"} << enter
            << qint64(13333) << qint64(10000);
        QTest::newRow("accented letters are buffered")
            << QString::fromUtf8("1@0 2@10 é@20 4@30 <enter>@40") << QStringList{QString::fromUtf8("12é4")} << enter
            << qint64(10000) << qint64(10000);
        // Enter closes the first code, so the 5 begins a new one although it comes just 10 ms
        // later. The figures are those of the second read: 40 ms over four gaps.
        QTest::newRow("two scans in a row") << "1@0 2@10 3@20 4@30 <enter>@40 5@50 6@60 7@70 8@80 9@90 <enter>@100"
                                            << QStringList{"1234", "56789"} << enter << qint64(10000) << qint64(10000);
    }
    void bursts()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, codes);
        QFETCH(int, ending);
        QFETCH(qint64, averageUs);
        QFETCH(qint64, slowestUs);

        ScanBurstDetector d;
        QCOMPARE(play(d, script), codes);
        // These rows expect no codes, so codes.last() below would have nothing to return.
        if (ending < 0) {
            QVERIFY(!d.lastRead());
            return;
        }
        QVERIFY(d.lastRead());
        QCOMPARE(d.lastRead()->code, codes.last());
        QCOMPARE(int(d.lastRead()->ending), ending);
        QCOMPARE(d.lastRead()->average.count(), averageUs);
        QCOMPARE(d.lastRead()->slowest.count(), slowestUs);
        // add() is given no Caps Lock state, so the detector leaves the flag off.
        QVERIFY(!d.lastRead()->capsLock);
    }

    void pendingFromFourCharactersAndAShortBurstKeepsTheLastRead()
    {
        ScanBurstDetector d;
        play(d, "1@0 2@10 3@20 4@30 <enter>@40");
        // Three characters, 60 ms after the Enter that emptied the buffer: one short of a code.
        play(d, "1@100 2@110 3@120");
        QVERIFY(!d.pending());
        // Continues the same burst, as the detector kept 123 from the call before; the fourth
        // character makes it pending.
        play(d, "4@130");
        QVERIFY(d.pending());
        // Slow now: the burst restarts, but the last read stays.
        QCOMPARE(play(d, "9@1000 <enter>@1005"), QStringList{});
        // This is the read that Enter ended at 40 ms. The second 1234 was dropped unreported when
        // the 9 came 870 ms later, and a lone 9 is too short to replace the record.
        QCOMPARE(d.lastRead()->code, QStringLiteral("1234"));
    }

    void detail_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("ending");
        QTest::addColumn<qint64>("averageUs");
        QTest::addColumn<qint64>("slowestUs");
        QTest::addColumn<bool>("caps");
        QTest::addColumn<QString>("detail");

        // Times are cut to whole milliseconds, not rounded: 9999 us shows as 9 and 12500 us as 12.
        QTest::newRow("plain, Enter") << "8901234567890" << int(ScanEnding::enter) << qint64(9999) << qint64(12500) << false
                                      << "Code \"8901234567890\" (13 characters), ended with Enter, 9 ms a key on average "
                                         "(slowest 12 ms)";
        QTest::newRow("Tab, Caps Lock") << "abcd" << int(ScanEnding::tab) << qint64(0) << qint64(0) << true
                                        << "Code \"abcd\" (4 characters), ended with Tab, 0 ms a key on average (slowest 0 "
                                           "ms), Caps Lock on";
        // The length counts characters, not UTF-8 bytes, of which this code has five. The remark
        // on unusual characters comes last.
        QTest::newRow("nothing, not plain") << QString::fromUtf8("12é4") << int(ScanEnding::none) << qint64(20000)
                                            << qint64(51000) << false
                                            << QString::fromUtf8("Code \"12é4\" (4 characters), ended with nothing, 20 ms a "
                                                                 "key on average (slowest 51 ms), characters outside plain "
                                                                 "English text");
    }
    void detail()
    {
        QFETCH(QString, code);
        QFETCH(int, ending);
        QFETCH(qint64, averageUs);
        QFETCH(qint64, slowestUs);
        QFETCH(bool, caps);
        QFETCH(QString, detail);
        const ScanRead read{code, ScanEnding(ending), microseconds(averageUs), microseconds(slowestUs), caps};
        QCOMPARE(read.detail(), detail);
    }

    void problems_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("ending");
        QTest::addColumn<qint64>("slowestUs");
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("titles");

        const int enter = int(ScanEnding::enter);
        // 50999 us is the longest gap still accepted; the row "51 ms is slow" is one microsecond
        // more.
        QTest::newRow("all good") << "8901234" << enter << qint64(50999) << false << true << QStringList{};
        QTest::newRow("unknown code") << "8901234" << enter << qint64(0) << false << false
                                      << QStringList{"No product on this till has this code"};
        QTest::newRow("Tab") << "8901234" << int(ScanEnding::tab) << qint64(0) << false << true
                             << QStringList{"The scanner ends each code with Tab, not Enter"};
        QTest::newRow("nothing") << "8901234" << int(ScanEnding::none) << qint64(0) << false << true
                                 << QStringList{"The scanner ends each code with nothing, not Enter"};
        // Caps Lock alone is no problem; it is reported when the code holds small letters, as in
        // the next row.
        QTest::newRow("Caps Lock, capitals only") << "ABC123" << enter << qint64(0) << true << true << QStringList{};
        QTest::newRow("Caps Lock, small letters") << "abc123" << enter << qint64(0) << true << true
                                                  << QStringList{"Caps Lock is on, so letters come out small"};
        QTest::newRow("keyboard language") << QString::fromUtf8("89é1") << enter << qint64(0) << false << true
                                           << QStringList{"Some characters look wrong"};
        QTest::newRow("51 ms is slow") << "8901234" << enter << qint64(51000) << false << true
                                       << QStringList{"This scanner types slowly (up to 51 ms a key)"};
        // Titles are compared as a list, so their order is part of what is checked: unknown code,
        // ending, Caps Lock, odd characters, speed.
        QTest::newRow("everything, in order")
            << QString::fromUtf8("abé1") << int(ScanEnding::tab) << qint64(90000) << true << false
            << QStringList{"No product on this till has this code", "The scanner ends each code with Tab, not Enter",
                   "Caps Lock is on, so letters come out small", "Some characters look wrong",
                   "This scanner types slowly (up to 90 ms a key)"};
    }
    void problems()
    {
        QFETCH(QString, code);
        QFETCH(int, ending);
        QFETCH(qint64, slowestUs);
        QFETCH(bool, caps);
        QFETCH(bool, found);
        QFETCH(QStringList, titles);
        // The average is fixed at zero, as slowness is judged by the slowest gap.
        const ScanRead read{code, ScanEnding(ending), microseconds(0), microseconds(slowestUs), caps};
        QStringList got;
        // A missing product name is what makes the code count as unknown.
        for (const ScanProblem& p : scanProblems(read, found ? std::optional<QString>("Tea 250 g") : std::nullopt)) {
            // A title alone is not enough; each problem has to carry advice too.
            QVERIFY(!p.hint.isEmpty());
            got << p.title;
        }
        QCOMPARE(got, titles);
    }
};

POS_TEST_GUILESS_MAIN(ScanBurstDetectorTest)
#include "scan_burst_detector_test.moc"
