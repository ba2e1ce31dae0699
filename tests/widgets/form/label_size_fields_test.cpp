/*
 * Drives the label size editor as a user would: picking a preset or the custom entry, typing
 * millimetres, choosing how many labels sit side by side and sliding the gap between them.
 * SizeEditor plays the parent by recording each reported size and setting it straight back, so the
 * cases cover the whole loop from input to report to redisplay. The static rules behind the editor
 * are checked on their own with plain values. Parts are looked up by object name, so renaming one
 * breaks these tests at run time and not at compile time.
 */
#include "widgets/controls/dropdown.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/form/label_size_fields.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/text_setting.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Defaults to a single label across with a 2 mm gap, so a case names only what it varies.
LabelSize sizeOf(double w, double h, int across = 1, double gap = 2)
{
    LabelSize s;
    s.widthMm = w;
    s.heightMm = h;
    s.across = across;
    s.acrossGapMm = gap;
    return s;
}

// The editor as its parent uses it: every reported size is set back.
struct SizeEditor {
    // The callback calls setSize while the editor is still reporting, so the editor must bear
    // being set from inside its own report. It also captures this, so a SizeEditor must stay where
    // it was built.
    explicit SizeEditor(const LabelSize& start) :
        fields(start, [this](const LabelSize& s) {
            reported.append(s);
            fields.setSize(s);
        })
    {
        fields.resize(700, 600);
        fields.show();
    }
    // The size row, keyed like the settings rows.
    auto* picker() { return static_cast<DropdownSetting<QString>*>(fields.findChild<QWidget*>("labelSizePicker")); }
    QString shownLabel() { return picker()->box()->shownText(); }
    TextSetting* row(const char* name) { return fields.findChild<TextSetting*>(name); }
    QLineEdit* edit(const char* name) { return static_cast<QLineEdit*>(row(name)->edit()); }
    std::optional<QString> errorOf(const char* name) { return row(name)->error(); }
    // Picks by position in the menu, counted from 0: entry 3 is preset p3 and entry 5 is the
    // custom one. trigger() runs the action without a mouse and leaves the popup open, hence the
    // close afterwards.
    void choose(int entry)
    {
        Dropdown* box = picker()->box();
        box->openMenu();
        QMenu* menu = box->menu();
        menu->actions().at(entry)->trigger();
        menu->close();
    }
    // Empties the box and then sends the keys one at a time, so the editor sees each partial text
    // on the way. An empty text leaves the box blank.
    void type(const char* name, const QString& text)
    {
        QLineEdit* e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    // isVisibleTo asks whether the box would show if the editor did, so the answer does not depend
    // on the window being on screen yet.
    bool customShown() { return edit("label-width")->isVisibleTo(&fields); }
    QLabel* warning() { return fields.findChild<QLabel*>("labelRowWarning"); }

    // Declared before fields, so it is built first and destroyed last and is there whenever the
    // callback runs.
    QList<LabelSize> reported;
    LabelSizeFields fields;
};

} // namespace

class LabelSizeFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void readMm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("mm"); // -1: refused
        // A comma works as the decimal point: "50,5" is 50.5 mm.
        QTest::newRow("comma") << "50,5" << 110.0 << 50.5;
        QTest::newRow("spaces") << " 60 " << 110.0 << 60.0;
        // Both ends of the range are allowed. The low end is 10 for either side, while the top is
        // passed in: 110 for a width, 150 for a height.
        QTest::newRow("low end") << "10" << 110.0 << 10.0;
        QTest::newRow("below") << "9" << 110.0 << -1.0;
        QTest::newRow("width top") << "110" << 110.0 << 110.0;
        QTest::newRow("above width") << "111" << 110.0 << -1.0;
        QTest::newRow("height top") << "150" << 150.0 << 150.0;
        QTest::newRow("above height") << "150.5" << 150.0 << -1.0;
        QTest::newRow("empty") << "" << 110.0 << -1.0;
        QTest::newRow("words") << "abc" << 110.0 << -1.0;
    }
    void readMm()
    {
        QFETCH(QString, text);
        QFETCH(double, max);
        QFETCH(double, mm);
        // -1 can stand for a refusal because no accepted reading is below 10.
        QCOMPARE(LabelSizeFields::readMm(text, max).value_or(-1), mm);
    }

    void rules()
    {
        QCOMPARE(LabelSizeFields::rangeError(110), QStringLiteral("Enter mm between 10 and 110."));
        QCOMPARE(LabelSizeFields::presetText(sizeOf(100, 50)), QStringLiteral("100 × 50 mm"));
        // Only width and height decide the preset; two across with a 3 mm gap is still p3.
        QCOMPARE(LabelSizeFields::choiceOf(sizeOf(100, 50, 2, 3), false), QStringLiteral("p3"));
        QCOMPARE(LabelSizeFields::choiceOf(sizeOf(60, 40), false), QStringLiteral("custom"));
        // 50 × 25 is preset p0, but the second argument forces the custom choice.
        QCOMPARE(LabelSizeFields::choiceOf(sizeOf(50, 25), true), QStringLiteral("custom"));
        // The gap counts towards the row: 50 + 10 + 50 = 110 mm.
        QVERIFY(LabelSizeFields::rowWarning(sizeOf(50, 25, 2, 10)).value_or("").contains("The row is 110 mm wide"));
        // One label of 108 mm passes and one of 110 mm is warned about, so the limit lies between
        // them.
        QVERIFY(!LabelSizeFields::rowWarning(sizeOf(108, 25)));
        QVERIFY(LabelSizeFields::rowWarning(sizeOf(110, 25)));
    }

    void opensOnPresetOrCustom()
    {
        SizeEditor preset(sizeOf(50, 25));
        QCOMPARE(preset.picker()->value(), std::optional<QString>("p0"));
        QCOMPARE(preset.shownLabel(), QStringLiteral("50 × 25 mm"));
        QVERIFY(!preset.customShown());

        SizeEditor custom(sizeOf(60, 40));
        QCOMPARE(custom.shownLabel(), QStringLiteral("Custom size (type your own)"));
        QVERIFY(custom.customShown());
        QCOMPARE(custom.edit("label-width")->text(), QStringLiteral("60"));
        QCOMPARE(custom.edit("label-height")->text(), QStringLiteral("40"));
    }

    void typingTheSize()
    {
        SizeEditor e(sizeOf(60, 40));
        e.type("label-width", "50,5");
        QCOMPARE(e.reported.last(), sizeOf(50.5, 40));
        // Taken after a good size, so the refused texts that follow can be checked to add nothing.
        const int before = e.reported.size();
        e.type("label-width", "9");
        QCOMPARE(e.errorOf("label-width"), std::optional<QString>("Enter mm between 10 and 110."));
        e.type("label-width", "111");
        QCOMPARE(e.errorOf("label-width"), std::optional<QString>("Enter mm between 10 and 110."));
        QCOMPARE(e.reported.size(), before + 1); // only "11" on the way was taken
        QCOMPARE(e.edit("label-width")->text(), QStringLiteral("111")); // kept while refused
        e.type("label-width", "110");
        QCOMPARE(e.errorOf("label-width"), std::nullopt);
        QCOMPARE(e.fields.shownSize().widthMm, 110.0);

        e.type("label-height", "150");
        QCOMPARE(e.fields.shownSize().heightMm, 150.0);
        e.type("label-height", "150.5");
        QCOMPARE(e.errorOf("label-height"), std::optional<QString>("Enter mm between 10 and 150."));
        // A refused text leaves the last accepted size in force: the keys pass 150 before "150.5"
        // goes over the top.
        QCOMPARE(e.fields.shownSize().heightMm, 150.0);
        // A blank box is refused like a number out of range; it does not mean "no size".
        e.type("label-height", "");
        QCOMPARE(e.errorOf("label-height"), std::optional<QString>("Enter mm between 10 and 150."));
    }

    void pickingFromTheList()
    {
        SizeEditor e(sizeOf(50, 25, 2, 3));
        // Picking a preset changes width and height and keeps the two across and the 3 mm gap.
        e.choose(3); // 100 x 50
        QCOMPARE(e.reported, QList<LabelSize>{sizeOf(100, 50, 2, 3)});
        e.choose(5); // custom: nothing reported, the fields show
        QCOMPARE(e.reported.size(), 1);
        QVERIFY(e.customShown());
        QCOMPARE(e.edit("label-width")->text(), QStringLiteral("100"));
        // The size is still 100 × 50, which matches p3, so the editor has to remember the custom
        // choice apart from the size.
        QCOMPARE(e.picker()->value(), std::optional<QString>("custom"));
    }

    void acrossGapAndWarning()
    {
        SizeEditor e(sizeOf(50, 25, 2, 10));
        QVERIFY(e.warning()->isVisibleTo(&e.fields));
        QVERIFY(e.warning()->text().contains("110 mm"));
        auto* gap = e.fields.findChild<QSlider*>("labelGap");
        QVERIFY(gap->isVisibleTo(&e.fields));
        // The slider counts in half millimetres, so 5 stands for 2.5 mm.
        gap->setValue(5);
        QCOMPARE(e.fields.shownSize().acrossGapMm, 2.5);
        QVERIFY(e.fields.findChildren<QLabel*>().size() > 0);
        bool captioned = false;
        for (QLabel* l : e.fields.findChildren<QLabel*>()) {
            captioned |= l->text() == QStringLiteral("Space between the two labels: 2.5 mm");
        }
        QVERIFY(captioned);
        QVERIFY(!e.warning()->isVisibleTo(&e.fields)); // 102.5 mm
    }

    void oneAcrossHidesTheGapButKeepsIt()
    {
        SizeEditor e(sizeOf(50, 25, 2, 3));
        auto* across = e.fields.findChild<RangeToggle*>("labelAcross");
        // Segment 0 is one across. Its rectangle is in floating point, so the centre is rounded to
        // a pixel for the click.
        QTest::mouseClick(across, Qt::LeftButton, {}, across->segmentRect(0).center().toPoint());
        QCOMPARE(e.reported, QList<LabelSize>{sizeOf(50, 25, 1, 3)});
        QVERIFY(!e.fields.findChild<QSlider*>("labelGap")->isVisibleTo(&e.fields));
        // The gap survives while its slider is hidden, so it is not lost when one across is
        // chosen.
        QCOMPARE(e.fields.shownSize().acrossGapMm, 3.0);
        // The default 2 mm gap must not count for a single label: 108 + 2 would be 110 mm, a width
        // that is warned about.
        SizeEditor wide(sizeOf(108, 25));
        QVERIFY(!wide.warning()->isVisibleTo(&wide.fields));
    }
};

POS_TEST_MAIN(LabelSizeFieldsTest)
#include "label_size_fields_test.moc"
