/*
 * Checks the host's rules on plain values, with no window or child process: scaling and fitting
 * the opening rect, choosing the title bar, converting arguments to UTF-8, forming the engine
 * project and dropping the program name. Most run from tables, where a _data function fills the
 * rows and the function of the same name fetches one row at a time. Scaling comes before fitting,
 * so some fitting rows start from a rect that a scaling row gives.
 */
#include "engine_project.h"
#include "title_bar_choice.h"
#include "utf16_text.h"
#include "window_placement.h"

#include <QTest>

#include "support/test_main.h"

using pos::HostRect;

// Table columns carry their values through Qt's metatype system, so the types from outside Qt that
// serve as columns are declared here.
Q_DECLARE_METATYPE(HostRect)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)

namespace {

// Rects are compared as text, so a failure prints all four numbers of both sides.
QString shown(const HostRect& r) { return QStringLiteral("(%1, %2, %3, %4)").arg(r.x).arg(r.y).arg(r.width).arg(r.height); }

} // namespace

class HostRulesTest : public QObject {
    Q_OBJECT
private slots:
    void scalesTheOpeningRectByDpi_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<HostRect>("expected");
        QTest::newRow("100 %") << 96 << HostRect{10, 10, 1280, 720};
        // 120 / 96 is 1.25, applied to position and size alike: 10 becomes 12.5 and is cut to 12,
        // 1280 becomes 1600 and 720 becomes 900.
        QTest::newRow("125 % truncates 12.5") << 120 << HostRect{12, 12, 1600, 900};
        QTest::newRow("150 %") << 144 << HostRect{15, 15, 1920, 1080};
        QTest::newRow("200 %") << 192 << HostRect{20, 20, 2560, 1440};
        // 168 / 96 is 1.75, so 10 becomes 17.5 and is cut to 17; rounding would give 18.
        QTest::newRow("175 %") << 168 << HostRect{17, 17, 2240, 1260};
    }
    void scalesTheOpeningRectByDpi()
    {
        QFETCH(int, dpi);
        QFETCH(HostRect, expected);
        const HostRect rect = pos::scaledOpenRect(10, 10, 1280, 720, dpi);
        QCOMPARE(shown(rect), shown(expected));
    }

    void fitsTheWindowInsideASmallerWorkArea_data()
    {
        QTest::addColumn<HostRect>("rect");
        QTest::addColumn<HostRect>("area");
        QTest::addColumn<HostRect>("expected");
        QTest::newRow("full HD keeps it") << HostRect{10, 10, 1280, 720} << HostRect{0, 0, 1920, 1040}
                                          << HostRect{10, 10, 1280, 720};
        QTest::newRow("1024 x 600 till") << HostRect{10, 10, 1280, 720} << HostRect{0, 0, 1024, 560} << HostRect{0, 0, 1024, 560};
        // The rect is the 125 % result from the scaling table. Both sides are cut, 1600 to 1366
        // and 900 to 728, which leaves only the area's corner as position.
        QTest::newRow("1366 x 768 at 125 %")
            << HostRect{12, 12, 1600, 900} << HostRect{0, 0, 1366, 728} << HostRect{0, 0, 1366, 728};
        // The width fits exactly, yet 10 + 1280 = 1290 passes the right edge, so x moves to 0. The
        // height is cut from 720 to 680.
        QTest::newRow("1280 x 720 moves up and left")
            << HostRect{10, 10, 1280, 720} << HostRect{0, 0, 1280, 680} << HostRect{0, 0, 1280, 680};
        // Here the area starts at y 40: the window moves down from 10 to 40, while x, already
        // inside, stays.
        QTest::newRow("taskbar at the top") << HostRect{10, 10, 1280, 720} << HostRect{0, 40, 1920, 1040}
                                            << HostRect{10, 40, 1280, 720};
        // Areas may have negative origins. This one ends at x 0, so a window at x 10 lies wholly
        // outside and is brought to -1024.
        QTest::newRow("second monitor to the left")
            << HostRect{10, 10, 1280, 720} << HostRect{-1024, 0, 1024, 560} << HostRect{-1024, 0, 1024, 560};
        // A default HostRect as area leaves the window as it was instead of shrinking it to
        // nothing.
        QTest::newRow("unknown area") << HostRect{10, 10, 1280, 720} << HostRect{} << HostRect{10, 10, 1280, 720};
    }
    void fitsTheWindowInsideASmallerWorkArea()
    {
        QFETCH(HostRect, rect);
        QFETCH(HostRect, area);
        QFETCH(HostRect, expected);
        QCOMPARE(shown(pos::fitInside(rect, area)), shown(expected));
    }

    void choosesTheTitleBarFromTheColourMode_data()
    {
        QTest::addColumn<std::optional<std::uint32_t>>("value");
        QTest::addColumn<std::optional<bool>>("dark");
        QTest::newRow("0 is dark") << std::optional<std::uint32_t>(0) << std::optional<bool>(true);
        QTest::newRow("1 is light") << std::optional<std::uint32_t>(1) << std::optional<bool>(false);
        QTest::newRow("other values are light") << std::optional<std::uint32_t>(7) << std::optional<bool>(false);
        // No value in gives no value out, which is a different answer from false, the light title
        // bar.
        QTest::newRow("absent leaves it") << std::optional<std::uint32_t>() << std::optional<bool>();
    }
    void choosesTheTitleBarFromTheColourMode()
    {
        QFETCH(std::optional<std::uint32_t>, value);
        QFETCH(std::optional<bool>, dark);
        QCOMPARE(pos::darkTitleBarFor(value), dark);
    }

    void convertsArgumentsToUtf8_data()
    {
        QTest::addColumn<std::u16string>("text");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("empty") << std::u16string() << std::string();
        QTest::newRow("ascii") << std::u16string(u"--fresh") << std::string("--fresh");
        QTest::newRow("devanagari") << std::u16string(u"\u0928\u092E\u0938\u094D\u0924\u0947")
                                    << std::string("\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87");
        // The pair is two UTF-16 units but four UTF-8 bytes. The expected literal is split because
        // b is a hex digit and would be read as part of the \x80 escape.
        QTest::newRow("surrogate pair") << std::u16string(u"a\U0001F600b")
                                        << std::string("a\xF0\x9F\x98\x80"
                                                       "b");
        QTest::newRow("lone high surrogate") << std::u16string({u'a', char16_t(0xD83D), u'b'}) << std::string();
        QTest::newRow("lone low surrogate") << std::u16string({u'a', char16_t(0xDE00)}) << std::string();
        QTest::newRow("high surrogate last") << std::u16string({u'a', char16_t(0xD83D)}) << std::string();
        QTest::newRow("32,768 units keep 32,767") << std::u16string(32768, u'x') << std::string(32767, 'x');
        // 32,766 units plus a pair make 32,768. The limit of 32,767 keeps only the pair's first
        // half, which then counts as a lone surrogate and empties the result.
        std::u16string cut(32766, u'x');
        cut += u"\U0001F600";
        QTest::newRow("pair cut by the limit") << cut << std::string();
    }
    void convertsArgumentsToUtf8()
    {
        QFETCH(std::u16string, text);
        QFETCH(std::string, expected);
        // Only a pointer is passed, so toUtf8 has to find the terminating zero itself.
        const std::string converted = pos::toUtf8(text.c_str());
        QCOMPARE(converted.size(), expected.size());
        QVERIFY(converted == expected);
    }

    void noTextIsEmpty() { QCOMPARE(pos::toUtf8(nullptr), std::string()); }

    void formsTheProjectOfTheDataFolder()
    {
        const pos::EngineProject project = pos::engineProjectIn(L"data");
        QVERIFY(project.assetsPath == L"data\\assets");
        QVERIFY(project.icuDataPath == L"data\\icudtl.dat");
        QVERIFY(project.libraryPath == L"data\\app.so");
        // The entrypoint and its arguments start empty; a caller that has arguments sets them
        // afterwards.
        QVERIFY(project.entrypoint.empty());
        QVERIFY(project.entrypointArguments.empty());
    }

    void dropsTheProgramName()
    {
        const char* none[] = {"vantrel"};
        QVERIFY(pos::argumentsAfterProgram(1, none).empty());
        const char* two[] = {"vantrel", "a", "b c"};
        // The count includes the program name, so 3 gives two arguments, and "b c" stays whole.
        // The parentheses keep the macro from splitting at the comma inside the braces.
        QVERIFY(pos::argumentsAfterProgram(3, two) == (std::vector<std::string>{"a", "b c"}));
    }
};

POS_TEST_APPLESS_MAIN(HostRulesTest)
#include "host_rules_test.moc"
