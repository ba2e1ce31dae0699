/*
 * Tests the controls that filter and search a list: the search box with its scan button, the
 * filter box, the typed option picker and the clear button. Each takes a callback when it is
 * built, and the cases collect what it reports in a local list or counter. Menu cases follow one
 * order: show the box, open its menu, wait until the menu is visible, act on it, wait until the
 * box has let it go, and then count the reports. Colours are checked by applying the theme and
 * reading a pixel from a grabbed picture of the control.
 */
#include "theme/app_theme.h"
#include "widgets/controls/clear_filters_button.h"
#include "widgets/controls/filter_box.h"
#include "widgets/controls/option_picker.h"
#include "widgets/controls/search_field.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// Opens the box with a click and clicks the menu entry at `entry`.
template <class Box>
void chooseEntry(Box* box, int entry)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QMenu* menu = box->menu();
    QVERIFY(menu);
    POS_TRY_VERIFY(menu->isVisible());
    QAction* action = menu->actions().at(entry);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    POS_TRY_VERIFY(!box->menu());
}

// Gives the entries' texts from top to bottom, so a comparison covers their order as well.
QStringList entriesOf(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions()) {
        out << action->text();
    }
    return out;
}

// In the filter box's menu the label comes first, so these sit at entries 1 to 3, one past their
// index here.
const QStringList kCategories{"Grocery", "Dairy", "Snacks"};

} // namespace

class FormControlsTest : public QObject {
    Q_OBJECT

private slots:
    void searchFieldScanButton_data()
    {
        QTest::addColumn<bool>("onScan");
        QTest::addColumn<bool>("focuses");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("scans");
        QTest::addColumn<bool>("focusAfter");
        // With no scan action and no focus to give, the button has nothing to do and is disabled;
        // click() on a disabled button does nothing.
        QTest::newRow("neither: disabled") << false << false << false << 0 << false;
        QTest::newRow("focus only: puts the cursor in the box") << false << true << true << 0 << true;
        QTest::newRow("scan action runs") << true << false << true << 1 << false;
        // When both are set, only the action runs and the cursor stays where it was.
        QTest::newRow("scan action wins over focus") << true << true << true << 1 << false;
    }
    void searchFieldScanButton()
    {
        QFETCH(bool, onScan);
        QFETCH(bool, focuses);
        QFETCH(bool, enabled);
        QFETCH(int, scans);
        QFETCH(bool, focusAfter);
        int scanned = 0;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        SearchField::Params params;
        params.hint = QStringLiteral("Search product, barcode or SKU...");
        // When the row asks for no action, onScan is left unset, which is what the control has to
        // recognise.
        if (onScan) {
            params.onScan = [&scanned] { ++scanned; };
        }
        params.scanFocusesBox = focuses;
        auto* field = new SearchField(params, &window);
        layout->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, pos::test::kWaitMs));
        // The focus is parked in another box, so focusAfter shows what the scan button did and not
        // where the focus happened to start.
        other->setFocus();

        auto* scan = field->findChild<QToolButton*>(QStringLiteral("searchFieldScan"));
        QVERIFY(scan);
        QCOMPARE(scan->toolTip(), QStringLiteral("Scan a barcode with the scanner"));
        QCOMPARE(scan->isEnabled(), enabled);
        // click(), not a mouse press: a press anywhere on the box would give
        // it the focus by itself.
        scan->click();
        QCOMPARE(scanned, scans);
        QCOMPARE(field->hasFocus(), focusAfter);
        QCOMPARE(field->height(), 52);
        QCOMPARE(field->placeholderText(), params.hint);
    }

    void searchFieldReportsEditsAndEnter()
    {
        QStringList changes;
        QStringList submitted;
        SearchField::Params params;
        params.hint = QStringLiteral("Search");
        params.autofocus = true;
        params.onChanged = [&changes](const QString& t) { changes << t; };
        params.onSubmitted = [&submitted](const QString& t) { submitted << t; };
        // The field is its own window here, so it is the field that has to become active before
        // its autofocus can be checked.
        SearchField field(params);
        field.show();
        QApplication::setActiveWindow(&field);
        QVERIFY(QTest::qWaitForWindowActive(&field, pos::test::kWaitMs));
        QVERIFY(field.hasFocus());

        QTest::keyClicks(&field, QStringLiteral("8901"));
        // Each key reports the whole text so far, not just the new character.
        QCOMPARE(changes, (QStringList{"8", "89", "890", "8901"}));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(submitted, QStringList{"8901"});
        // The caller clearing its text is not an edit.
        field.clear();
        // The count of four covers two things: neither Return nor the clear() above was reported
        // as a change.
        QCOMPARE(changes.size(), 4);
    }

    void searchFieldWithoutAutofocusLeavesFocusAlone()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        // Asked for before the window is shown, the focus is remembered by the window and given
        // once it is active. A field that took it uninvited would replace it.
        other->setFocus();
        SearchField::Params params;
        params.hint = QStringLiteral("Search");
        auto* field = new SearchField(params, &window);
        layout->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, pos::test::kWaitMs));
        QVERIFY(other->hasFocus());
        QVERIFY(!field->hasFocus());

        // The outline is the brand primary, faint until the box has the focus.
        const BrandColors brand = BrandColors::defaults();
        AppTheme::build(brand).apply(&window);
        // Samples the middle of the top pixel row, which lies on the outline and away from the
        // corners. grab() paints the field afresh, so each call sees the current state.
        const auto outline = [field] { return field->grab().toImage().pixelColor(field->width() / 2, 0); };
        // Compared by name, which keeps 8 bits per channel, because a blended colour can hold
        // finer values than a pixel of the picture.
        QCOMPARE(outline().name(), blendOver(brand.primary, 0.35, Qt::white).name());
        field->setFocus();
        QCOMPARE(outline(), brand.primary);
    }

    void filterBoxFirstEntryMeansNoFilter_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<int>("entry");
        QTest::addColumn<std::optional<QString>>("reported");
        const std::optional<QString> none;
        // Entry 0 is the label and stands for no filter, so choosing it reports an empty value,
        // whether or not a filter was set.
        QTest::newRow("first entry while set reports none") << std::optional<QString>("Dairy") << 0 << none;
        QTest::newRow("first entry while unset reports none") << none << 0 << none;
        // Entry 2 is "Dairy", already the value. Choosing it is still reported, so a caller must
        // bear hearing the same value twice.
        QTest::newRow("current option again is reported again")
            << std::optional<QString>("Dairy") << 2 << std::optional<QString>("Dairy");
        QTest::newRow("another option") << none << 3 << std::optional<QString>("Snacks");
    }
    void filterBoxFirstEntryMeansNoFilter()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(int, entry);
        QFETCH(std::optional<QString>, reported);
        QList<std::optional<QString>> heard;
        FilterBox box(
            QStringLiteral("All Categories"), kCategories, value, [&heard](const std::optional<QString>& v) { heard << v; });
        box.resize(220, 46);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box, pos::test::kWaitMs));

        QTest::mouseClick(&box, Qt::LeftButton);
        QMenu* menu = box.menu();
        QVERIFY(menu);
        // The label heads the menu as the way back to no filter, and the options follow in the
        // order given.
        QCOMPARE(entriesOf(menu), QStringList{"All Categories"} + kCategories);
        QCOMPARE(menu->width(), box.width());
        POS_TRY_VERIFY(menu->isVisible());
        // The menu opens right under the box: its top left corner meets the box's bottom left one
        // in screen coordinates. This is read after the menu is visible, when its place is
        // settled.
        QCOMPARE(menu->pos(), box.mapToGlobal(QPoint(0, box.height())));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(entry)).center());
        // The box drops its menu once it has closed, so a null menu() marks the end of the choice.
        POS_TRY_VERIFY(!box.menu());
        // Comparing whole lists also proves that there was exactly one report.
        QCOMPARE(heard, QList<std::optional<QString>>{reported});
    }

    void filterBoxClosedWithoutChoiceReportsNothing()
    {
        int heard = 0;
        FilterBox box(QStringLiteral("All Status"), {QStringLiteral("Active")}, std::nullopt, [&heard](const auto&) { ++heard; });
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box, pos::test::kWaitMs));
        box.setFocus();
        // Space opens the menu from the keyboard, with no mouse involved.
        QTest::keyClick(&box, Qt::Key_Space);
        QMenu* menu = box.menu();
        QVERIFY(menu);
        POS_TRY_VERIFY(menu->isVisible());
        // Leaving with Escape must stay silent; a report of "none" here would clear a filter the
        // user only looked at.
        QTest::keyClick(menu, Qt::Key_Escape);
        POS_TRY_VERIFY(!box.menu());
        QCOMPARE(heard, 0);
    }

    void filterBoxShowsValueOrLabel_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("none shows the label") << std::optional<QString>() << "All Categories" << false;
        QTest::newRow("a value shows it") << std::optional<QString>("Dairy") << "Dairy" << true;
        // A value missing from the options is shown as it is. Falling back to the label would hide
        // a filter that is still set.
        QTest::newRow("a value not among the options") << std::optional<QString>("Frozen") << "Frozen" << true;
    }
    void filterBoxShowsValueOrLabel()
    {
        QFETCH(std::optional<QString>, value);
        FilterBox box(QStringLiteral("All Categories"), kCategories, value, {});
        // QTEST compares with the named column of the current row, so that column needs no QFETCH.
        QTEST(box.shownText(), "shown");
        // The brand border comes from the sheet's rule for a chosen box.
        QTEST(box.property("chosen").toBool(), "chosen");
        QCOMPARE(box.toolTip(), QStringLiteral("All Categories"));
        QCOMPARE(box.height(), 46);
    }

    void optionPickerShowsAndReports_data()
    {
        QTest::addColumn<std::optional<int>>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("entry");
        QTest::addColumn<std::optional<int>>("reported");
        // The picker's value type is itself optional, so the empty value is an ordinary option
        // with its own label, not a special first entry as in the filter box.
        QTest::newRow("none shows the empty option") << std::optional<int>() << "All Status" << 0 << std::optional<int>();
        QTest::newRow("a value shows its label") << std::optional<int>(2) << "Closed" << 1 << std::optional<int>(1);
        // A value that matches no option shows the first label, where the filter box would show
        // the value itself.
        QTest::newRow("no match shows the first label") << std::optional<int>(9) << "All Status" << 2 << std::optional<int>(2);
        QTest::newRow("choosing the empty option reports it") << std::optional<int>(1) << "Open" << 0 << std::optional<int>();
    }
    void optionPickerShowsAndReports()
    {
        QFETCH(std::optional<int>, value);
        QFETCH(int, entry);
        QList<std::optional<int>> heard;
        using Picker = OptionPicker<std::optional<int>>;
        // The options are pairs of value and label, and the menu keeps their order.
        Picker picker({{std::nullopt, QStringLiteral("All Status")}, {1, QStringLiteral("Open")}, {2, QStringLiteral("Closed")}},
            value, [&heard](const std::optional<int>& v) { heard << v; });
        picker.resize(240, 52);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker, pos::test::kWaitMs));
        QTEST(picker.shownLabel(), "shown");
        QVERIFY(picker.toolTip().isEmpty());

        QTest::mouseClick(&picker, Qt::LeftButton);
        QMenu* menu = picker.menu();
        QVERIFY(menu);
        QCOMPARE(entriesOf(menu), (QStringList{"All Status", "Open", "Closed"}));
        POS_TRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(entry)).center());
        POS_TRY_VERIFY(!picker.menu());
        // Checked before first() is read, which is not allowed on an empty list.
        QCOMPARE(heard.size(), 1);
        QTEST(heard.first(), "reported");
    }

    // Under the theme the menu's entries are 48 high and a chosen box has
    // the brand border, an unchosen one the neutral border.
    void filterBoxUnderTheTheme()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Holds the focus, which would give a box the brand border too.
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        auto* open = new FilterBox(QStringLiteral("All Categories"), kCategories, std::nullopt, {});
        auto* chosen = new FilterBox(QStringLiteral("All Categories"), kCategories, QStringLiteral("Dairy"), {});
        layout->addWidget(open);
        layout->addWidget(chosen);
        const BrandColors brand = BrandColors::defaults();
        // Applied before the window is shown, so the grabs below already carry the theme's rules.
        AppTheme::build(brand).apply(&window);
        window.resize(300, 180);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, pos::test::kWaitMs));
        other->setFocus();
        const auto topBorder = [](FilterBox* box) { return box->grab().toImage().pixelColor(box->width() / 2, 0); };
        QCOMPARE(topBorder(open), QColor(0xE5, 0xE9, 0xF0));
        QCOMPARE(topBorder(chosen), brand.primary);
        // Qt does not look at a sheet's property rules again when a property changes, so this
        // catches a box that takes a new value without having its style refreshed.
        chosen->setValue(std::nullopt);
        QCOMPARE(topBorder(chosen), QColor(0xE5, 0xE9, 0xF0));

        open->openMenu();
        QMenu* menu = open->menu();
        // The entries are measured once the menu is on screen, with its layout done under the
        // theme.
        POS_TRY_VERIFY(menu->isVisible());
        for (QAction* action : menu->actions()) {
            QCOMPARE(menu->actionGeometry(action).height(), 48);
        }
        menu->close();
    }

    void clearFiltersRunsOnEveryPress()
    {
        int taps = 0;
        ClearFiltersButton button([&taps] { ++taps; });
        button.show();
        QCOMPARE(button.text(), QStringLiteral("Clear Filters"));
        QCOMPARE(button.height(), 46);
        // Two presses give two calls: the button keeps no state that would swallow the second.
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 2);
    }
};

POS_TEST_MAIN(FormControlsTest)
#include "form_controls_test.moc"
