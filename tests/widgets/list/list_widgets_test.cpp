/*
 * Drives the parts of a list page: the rules that work on plain values, and the widgets that show
 * their results. The rule tests take input and expected output from the _data function of the same
 * name, one line for each run. The widget tests send clicks and keys, then play the page's part by
 * calling setters such as setFacts, setSelected, setPages or showMarked, because a callback only
 * reports what the user asked for. Tests that need records build a fresh model with rowModel and
 * fill it from threeRows, so no list state passes from one test to the next.
 */
#include "core/api/request_failure.h"
#include "support/fake_clock.h"
#include "support/std_metatypes.h"
#include "support/test_main.h"
#include "theme/app_theme.h"
#include "utils/user_facing_exception.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/pager.h"
#include "widgets/list/record_table.h"
#include "widgets/list/state_pane.h"
#include "widgets/seams/list_model.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace pos;

// The test tables carry these types inside QVariant, so Qt's meta-type system has to know them
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(pos::PaneFacts)
Q_DECLARE_METATYPE(pos::PaneView)
Q_DECLARE_METATYPE(pos::PaneKind)
Q_DECLARE_METATYPE(QList<pos::RecordColumn>)

namespace {

// The first text is the subject from which the pane builds its own sentences, as in "Business
// customers could not be loaded."; the second is shown as it stands when the list is empty.
const PaneWords kWords{QStringLiteral("Business customers"), QStringLiteral("No business customers yet")};

// Builds the input of paneView. Any error gets the detail "HTTP 502", so a test can tell the
// sentence for the user from the technical detail behind it. Leaving the error out means no
// failure at all, which is different from a failure with a blank sentence.
PaneFacts facts(bool hasValue, bool empty, bool refreshing, std::optional<QString> error = {}, bool offline = false)
{
    PaneFacts f;
    f.hasValue = hasValue;
    f.empty = empty;
    f.refreshing = refreshing;
    if (error) {
        f.error = UserError{*error, QStringLiteral("HTTP 502")};
    }
    f.offline = offline;
    return f;
}

// One record of the test list. An amount that is absent and an amount of 0 are different things
// here, which is why dueMinor is optional.
struct Row {
    QString id;
    QString name;
    QString phone;
    std::optional<qint64> dueMinor;
    QString status;
    bool operator==(const Row&) const = default;
};

// Builds a model with three columns keyed by the record's id. The key lets a highlight follow its
// record when the list is replaced. The caller owns the model and must keep it alive longer than a
// table that uses it.
std::unique_ptr<ListModel<Row, QString>> rowModel()
{
    std::vector<ListColumn<Row>> columns;
    columns.emplace_back(QStringLiteral("Name"), [](const Row& r) { return QVariant(r.name); });
    // The extra role goes to the column added last, so this call has to stay directly behind the
    // emplace_back of its own column.
    columns.back().with(RecordRole::subtitle, [](const Row& r) { return QVariant(r.phone); });
    // An absent amount becomes an invalid QVariant, while 0 stays a valid value; testing the
    // optional rather than the number keeps the two apart.
    columns.emplace_back(QStringLiteral("Due"), [](const Row& r) { return r.dueMinor ? QVariant(*r.dueMinor) : QVariant(); });
    columns.emplace_back(QStringLiteral("Status"), [](const Row& r) { return QVariant(r.status); });
    columns.back().with(RecordRole::tone,
        [](const Row& r) { return r.status == QLatin1String("Overdue") ? QVariant(QColor(0xEF, 0x44, 0x44)) : QVariant(); });
    return std::make_unique<ListModel<Row, QString>>(std::move(columns), [](const Row& r) { return r.id; });
}

// The rows cover the cases of the cells: an amount with the red "Overdue" tone, no amount at all,
// and an amount of 0 with an empty status. The ids a, b and c stand at rows 0, 1 and 2, which
// later tests count on.
QList<Row> threeRows()
{
    return {{"a", "Asha Traders", "+91 98200 00001", 125000, "Overdue"},
        {"b", "Bharat Stores", "+91 98200 00002", std::nullopt, "Active"}, {"c", "Chetan & Sons", "+91 98200 00003", 0, ""}};
}

// The point is in the viewport's coordinates, so clicks made with it must go to table.viewport()
// and not to the table, whose header and frame would shift them.
QPoint rowCentre(RecordTable& table, int row) { return table.visualRect(table.model()->index(row, 0)).center(); }

} // namespace

class ListWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    // Expected views list kind, text, detail, retry and busy in that order. The cases fix which
    // fact wins when several are set, such as a failure while older rows are still there.
    void paneViewRule_data()
    {
        QTest::addColumn<PaneFacts>("in");
        QTest::addColumn<PaneView>("out");
        const QString offline = QStringLiteral("This needs a connection to the server. Try again when online.");
        // With no value and no error the pane counts as loading and busy even though no refresh is
        // reported, so a page that has not started reading yet does not look empty.
        QTest::newRow("nothing yet") << facts(false, false, false) << PaneView{PaneKind::loading, {}, {}, false, true};
        QTest::newRow("rows") << facts(true, false, false) << PaneView{PaneKind::content, {}, {}, false, false};
        QTest::newRow("no rows") << facts(true, true, false) << PaneView{PaneKind::empty, kWords.emptyText, {}, false, false};
        QTest::newRow("rows read again stay") << facts(true, false, true) << PaneView{PaneKind::content, {}, {}, false, true};
        // A running refresh puts the older rows before the failure. Once the refresh is over and
        // the error is still set, the failure takes their place, as the case "failure over older
        // rows" shows.
        QTest::newRow("rows read again after a failure stay")
            << facts(true, false, true, QStringLiteral("Server says no")) << PaneView{PaneKind::content, {}, {}, false, true};
        QTest::newRow("server sentence") << facts(false, false, false, QStringLiteral("Account is archived"))
                                         << PaneView{PaneKind::failed, "Account is archived", "HTTP 502", true, false};
        QTest::newRow("failure over older rows") << facts(true, false, false, QStringLiteral("Account is archived"))
                                                 << PaneView{PaneKind::failed, "Account is archived", "HTTP 502", true, false};
        // The general fallback text says nothing about this list, so it is replaced by a sentence
        // built from the subject in kWords. A text of spaces alone is treated the same way.
        QTest::newRow("no sentence of its own")
            << facts(false, false, false, UserError::fallbackMessage())
            << PaneView{PaneKind::failed, "Business customers could not be loaded.", "HTTP 502", true, false};
        QTest::newRow("blank sentence") << facts(false, false, false, QStringLiteral("  "))
                                        << PaneView{PaneKind::failed, "Business customers could not be loaded.", "HTTP 502", true,
                                               false};
        // Being offline replaces the error's sentence and also drops its detail: "HTTP 502" goes
        // in, an empty detail comes out. Retry stays offered.
        QTest::newRow("offline") << facts(false, false, false, offline,
            true) << PaneView{PaneKind::offline, "Business customers load when the till is online.", {}, true, false};
        // Without older rows the failure stays on screen during a retry and only busy changes, so
        // the message does not give way to the loading view and back.
        QTest::newRow("retry running") << facts(false, false, true, QStringLiteral("Account is archived"))
                                       << PaneView{PaneKind::failed, "Account is archived", "HTTP 502", true, true};
    }
    void paneViewRule()
    {
        QFETCH(PaneFacts, in);
        QFETCH(PaneView, out);
        const PaneView got = paneView(in, kWords);
        // The kinds are compared as int so that a mismatch prints as two numbers.
        QCOMPARE(int(got.kind), int(out.kind));
        QCOMPARE(got.text, out.text);
        QCOMPARE(got.detail, out.detail);
        QCOMPARE(got.retry, out.retry);
        QCOMPARE(got.busy, out.busy);
    }

    // Follows the facts from their two sources, a state that changes step by step and a caught
    // exception, to the view that paneView makes of them.
    void paneFactsFromStatesAndFailures()
    {
        AsyncState<QList<int>> state;
        QVERIFY(paneFacts(state).hasValue == false);
        state = state.withValue({});
        QVERIFY(paneFacts(state).empty);
        // Only this sentence is handed over, with no separate offline flag, and the facts must
        // still come out as offline. A change to the wording has to be made on both sides.
        state = state.withError(QStringLiteral("This needs a connection to the server. Try again when online."));
        QVERIFY(paneFacts(state).offline);
        QCOMPARE(paneView(paneFacts(state), kWords).kind, PaneKind::offline);

        // A request that timed out without a response counts as offline, while an exception with a
        // sentence for the user does not and keeps its own text.
        const auto timeout = std::make_exception_ptr(
            RequestFailure(RequestFailure::Kind::ReceiveTimeout, ApiRequest{}, std::nullopt, QStringLiteral("timed out")));
        QVERIFY(paneFactsOf(timeout).offline);
        const auto refused = std::make_exception_ptr(UserFacingException(QStringLiteral("Not allowed here.")));
        QVERIFY(!paneFactsOf(refused).offline);
        QCOMPARE(paneView(paneFactsOf(refused), kWords).text, QStringLiteral("Not allowed here."));
    }

    // Takes one pane through loading, failure, retry, content, refresh and empty. The message and
    // retry pointers are fetched once and used to the end, so the pane has to keep those widgets
    // and change them in place.
    void statePaneRetriesOnceAndShowsContentWhileRefreshing()
    {
        int retries = 0;
        auto* content = new QLabel(QStringLiteral("rows"));
        StatePane pane({.words = kWords, .content = content, .onRetry = [&] { ++retries; }});
        pane.resize(500, 400);
        pane.show();
        // No facts have been set yet, so this is the state in which a pane starts.
        QVERIFY(pane.findChild<QWidget*>("statePaneLoading")->isVisible());

        pane.setFacts(facts(false, false, false, QStringLiteral("Account is archived")));
        auto* message = pane.findChild<QLabel*>("statePaneMessage");
        auto* retry = pane.findChild<QToolButton*>("statePaneRetry");
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Account is archived"));
        QVERIFY(pane.findChild<QWidget*>("statePaneDetails"));
        QTest::mouseClick(retry, Qt::LeftButton);
        // The first click has disabled the button, so the second does nothing and the count stays
        // at 1. This keeps an impatient user from starting two loads.
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(retries, 1);
        QVERIFY(!retry->isEnabled());
        QCOMPARE(retry->text(), QStringLiteral("Trying again…"));

        // The same failure again: the button comes back for another try.
        pane.setFacts(facts(false, false, false, QStringLiteral("Account is archived")));
        QVERIFY(retry->isEnabled());
        QCOMPARE(retry->text(), QStringLiteral("Try again"));

        pane.setFacts(facts(true, false, false));
        QVERIFY(content->isVisible());
        QVERIFY(!pane.findChild<QProgressBar*>("statePaneRefreshing")->isVisible());
        // The older error is still set during the refresh. The rows stay and only the progress bar
        // tells of the new read.
        pane.setFacts(facts(true, false, true, QStringLiteral("Account is archived")));
        QVERIFY(content->isVisible());
        QVERIFY(pane.findChild<QProgressBar*>("statePaneRefreshing")->isVisible());

        pane.setFacts(facts(true, true, false));
        QVERIFY(!content->isVisible());
        QCOMPARE(message->text(), kWords.emptyText);
        QVERIFY(!retry->isVisible());
        // This looks for the widget itself and not for its visibility: the details exist only for
        // a failure that has some, and are gone in the empty state.
        QVERIFY(!pane.findChild<QWidget*>("statePaneDetails"));
    }

    // The failed view asks for a retry, but no onRetry was given, so the button must not accept a
    // click that would lead nowhere.
    void statePaneWithoutRetryDisablesIt()
    {
        StatePane pane({.words = kWords});
        pane.setFacts(facts(false, false, false, QStringLiteral("Account is archived")));
        QVERIFY(!pane.findChild<QToolButton*>("statePaneRetry")->isEnabled());
    }

    // An absent value is a choice of its own, the "All" option at index 0. A value that no option
    // has gives -1, so no chip is marked, not even "All".
    void filterChipsSelectedIndex_data()
    {
        QTest::addColumn<FilterChips::Value>("selected");
        QTest::addColumn<int>("index");
        QTest::newRow("none is All") << FilterChips::Value() << 0;
        QTest::newRow("a value") << FilterChips::Value(QStringLiteral("overdue")) << 2;
        QTest::newRow("not an option") << FilterChips::Value(QStringLiteral("closed")) << -1;
    }
    void filterChipsSelectedIndex()
    {
        QFETCH(FilterChips::Value, selected);
        QFETCH(int, index);
        const QList<FilterChips::Option> options{{std::nullopt, "All"}, {"active", "Active"}, {"overdue", "Overdue"}};
        QCOMPARE(FilterChips::selectedIndex(options, selected), index);
    }

    // The chips report a tap and leave the choice to the page, so what is checked changes with
    // setSelected and not with the click.
    void filterChipsReportTapsAndKeepTheirChoice()
    {
        QList<FilterChips::Value> heard;
        FilterChips chips({{std::nullopt, "All"}, {"active", "Active"}, {"overdue", "Overdue"}}, std::nullopt,
            [&](const FilterChips::Value& v) { heard << v; });
        chips.resize(400, 80);
        chips.show();
        QVERIFY(chips.chip("All")->isChecked());

        QTest::mouseClick(chips.chip("Overdue"), Qt::LeftButton);
        // The page has not set it back yet: nothing moves by itself.
        QVERIFY(chips.chip("All")->isChecked());
        QVERIFY(!chips.chip("Overdue")->isChecked());
        // Setting the choice from the page does not report it: the list at the end holds the two
        // clicks and the key press and nothing for this call.
        chips.setSelected(QStringLiteral("overdue"));
        QVERIFY(chips.chip("Overdue")->isChecked());
        QVERIFY(!chips.chip("All")->isChecked());

        // Tapping the selected chip again reports it again and keeps it on.
        QTest::mouseClick(chips.chip("Overdue"), Qt::LeftButton);
        QVERIFY(chips.chip("Overdue")->isChecked());
        chips.chip("Active")->setFocus();
        // Space on a focused chip reports like a click, so the chips can be used without a mouse.
        QTest::keyClick(chips.chip("Active"), Qt::Key_Space);
        QCOMPARE(
            heard, (QList<FilterChips::Value>{QStringLiteral("overdue"), QStringLiteral("overdue"), QStringLiteral("active")}));
    }

    // Pages count from 0 and pageGap stands for the pages left out. The first and last page are in
    // each window, and with the gaps a window has at most seven entries.
    void pageWindowRule_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("window");
        // A list without rows still has one page, so the window is never empty.
        QTest::newRow("one page, no rows") << 0 << 0 << QList<int>{0};
        QTest::newRow("all fit") << 2 << 7 << QList<int>{0, 1, 2, 3, 4, 5, 6};
        // Page 3 is the last one that still joins the start: 0 to 4 are shown in one run. From
        // page 4 on, a gap replaces 1 and 2, and only the direct neighbours 3 and 5 remain.
        QTest::newRow("near the start") << 3 << 20 << QList<int>{0, 1, 2, 3, 4, pageGap, 19};
        QTest::newRow("middle") << 9 << 20 << QList<int>{0, pageGap, 8, 9, 10, pageGap, 19};
        QTest::newRow("first past the start") << 4 << 20 << QList<int>{0, pageGap, 3, 4, 5, pageGap, 19};
        // This mirrors the start: of the pages 0 to 19, page 16 is as far from the end as page 3
        // is from the start, so 15 to 19 are one run.
        QTest::newRow("near the end") << 16 << 20 << QList<int>{0, pageGap, 15, 16, 17, 18, 19};
        QTest::newRow("last") << 19 << 20 << QList<int>{0, pageGap, 15, 16, 17, 18, 19};
        // Page 40 of 8 is taken as page 7, the last. Eight pages no longer fit in seven entries,
        // so a gap stands for 1 and 2.
        QTest::newRow("beyond the end is clamped") << 40 << 8 << QList<int>{0, pageGap, 3, 4, 5, 6, 7};
    }
    void pageWindowRule()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(QList<int>, window);
        QCOMPARE(pageWindow(current, count), window);
    }

    // A slice holds the page shown, the number of pages, the first row and the row after the last.
    // Page 2 of 25 rows by 10 gives rows 20 up to but not including 25.
    void pageSliceRule_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<PageSlice>("slice");
        // The index 3 falls back to 0 and the page count stays at 1, so a pager has something to
        // show even for an empty list.
        QTest::newRow("no rows") << 0 << 10 << 3 << PageSlice{0, 1, 0, 0};
        QTest::newRow("third of 25") << 25 << 10 << 2 << PageSlice{2, 3, 20, 25};
        // A filter can shorten the list under the reader. With 12 rows by 10 there are two pages,
        // so the old index 2 becomes 1 and shows rows 10 and 11.
        QTest::newRow("narrowed to 12 shows the last") << 12 << 10 << 2 << PageSlice{1, 2, 10, 12};
        QTest::newRow("exact pages") << 50 << 25 << 1 << PageSlice{1, 2, 25, 50};
    }
    void pageSliceRule()
    {
        QFETCH(int, rows);
        QFETCH(int, size);
        QFETCH(int, index);
        QFETCH(PageSlice, slice);
        QCOMPARE(pageSlice(rows, size, index), slice);
    }

    // The pager asks for a page and moves only when setPages tells it to. Indexes count from 0 and
    // labels from 1, so the button "20" asks for page 19.
    void pagerAsksForPages()
    {
        QList<int> asked;
        Pager pager(0, 20, [&](int page) { asked << page; });
        pager.show();
        auto* previous = pager.findChild<QToolButton*>("pagerPrevious");
        auto* next = pager.findChild<QToolButton*>("pagerNext");
        QVERIFY(!previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        pager.setPages(9, 20);
        QVERIFY(previous->isEnabled());
        QTest::mouseClick(previous, Qt::LeftButton);
        QAbstractButton* last = nullptr;
        // Page buttons share one object name and hidden ones may be among them, so the search
        // takes only a visible button with the right label.
        for (auto* b : pager.findChildren<QToolButton*>("pagerPage")) {
            if (b->isVisible() && b->text() == QLatin1String("20")) {
                last = b;
            }
        }
        QVERIFY(last);
        QTest::mouseClick(last, Qt::LeftButton);
        pager.setPages(19, 20);
        QVERIFY(!next->isEnabled());
        QCOMPARE(asked, (QList<int>{1, 8, 19}));
    }

    // Uses one table for clicks, keys, a replaced list and a double-click. The list of chosen rows
    // grows through the whole test, so each comparison includes the picks before it.
    void recordTableChoosesRowsByClickAndKeys()
    {
        auto model = rowModel();
        // The tester listens to the model for the rest of the test and reports a broken model rule
        // as a test failure, including during the two setItems calls.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setItems(threeRows());
        QList<int> chosen;
        RecordTable table(model.get(),
            {.columns = {{CellKind::title}, {CellKind::money, 120}, {CellKind::pill, 110}},
                .onSelect = [&](int row) { chosen << row; }});
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, pos::test::kWaitMs));
        QCOMPARE(table.rowHeight(0), 56);

        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowCentre(table, 1));
        QCOMPARE(table.shownSelected(), 1);
        // Down moves on from the clicked row 1 to row 2. Down and Return together add a single
        // entry to the chosen rows.
        QTest::keyClick(&table, Qt::Key_Down);
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(chosen, (QList<int>{1, 2}));

        // A new list keyed the same keeps the highlight on the same record.
        auto rows = threeRows();
        // The highlighted record "c" moves from row 2 to row 3 because of the row put in front. A
        // highlight kept by row number would now be on "b".
        rows.prepend({"z", "Zeta Mart", "", 100, "Active"});
        model->setItems(rows);
        QCOMPARE(table.shownSelected(), 3);
        table.showSelected(-1);
        QCOMPARE(table.shownSelected(), -1);

        // A double-click picks once: press, release, double-click, release.
        const QPoint at = rowCentre(table, 0);
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, table.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(table.viewport(), &twice);
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(chosen, (QList<int>{1, 2, 0}));
    }

    // Columns are given as kind, fixed width and weight. Fixed widths come off first and the
    // weights share the rest.
    void recordTableShareColumnsByWeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        // Weights 1 : 3 : 4 beside a fixed 60, at least 860 wide.
        QTest::newRow("narrower than the least") << 500 << QList<int>{100, 300, 400, 60};
        QTest::newRow("wider") << 1660 << QList<int>{200, 600, 800, 60};
        // Beside the fixed 60 there are 803 pixels for 8 weights. One weight gives 100 and three
        // give 301, both rounded down; the last weighted column takes the remaining 402, so the
        // widths add up to exactly 863.
        QTest::newRow("rounding goes last") << 863 << QList<int>{100, 301, 402, 60};
    }

    void recordTableShareColumnsByWeight()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        const QList<RecordColumn> columns{{CellKind::text, 0, 1}, {CellKind::title, 0, 3}, {CellKind::money, 0, 4},
            {CellKind::pill, 60}};
        QCOMPARE(RecordTable::columnWidths(columns, width, 860), widths);
    }

    // A column never narrower than its least (its head): the others share
    // what it leaves, again as often as one more falls under its least.
    void recordTableHoldsLeastWidths_data()
    {
        QTest::addColumn<QList<int>>("least");
        QTest::addColumn<QList<int>>("widths");
        // Weights 1 : 3 : 4 beside a fixed 60, 860 wide: 100, 300, 400.
        QTest::newRow("all above their least") << QList<int>{90, 0, 0, 0} << QList<int>{100, 300, 400, 60};
        // The first column is held at 150, which leaves 650 for the weights 3 and 4: 278 rounded
        // down, and 372 for the last.
        QTest::newRow("one held") << QList<int>{150, 0, 0, 0} << QList<int>{150, 278, 372, 60};
        // After the first column is held, the second would get 278, below its 290, so it is held
        // too and the third takes the remaining 360. One pass over the columns would not find
        // this.
        QTest::newRow("holding one pushes another under") << QList<int>{150, 290, 0, 0} << QList<int>{150, 290, 360, 60};
    }
    void recordTableHoldsLeastWidths()
    {
        QFETCH(QList<int>, least);
        QFETCH(QList<int>, widths);
        const QList<RecordColumn> columns{{CellKind::text, 0, 1}, {CellKind::title, 0, 3}, {CellKind::money, 0, 4},
            {CellKind::pill, 60}};
        QCOMPARE(RecordTable::columnWidths(columns, 860, 860, least), widths);
    }

    // Narrower than its least width, a table hides the columns the detail
    // shows too, the highest first, rather than scroll its key columns away.
    void recordTableColumnsGiveWay_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QList<int>>("widths");
        // "#" gives way first, then Items, then Date; Name and the fixed
        // Status stay. 100 a weight at the least width of 1100.
        QTest::newRow("at the least width") << 1100 << QList<bool>{true, true, true, true, true}
                                            << QList<int>{100, 400, 300, 200, 100};
        // Without "#" the least width falls from 1100 to 1000, so 1099 is enough. The 999 pixels
        // beside the fixed 100 are shared by 9 weights at 111 each.
        QTest::newRow("a pixel less") << 1099 << QList<bool>{false, true, true, true, true} << QList<int>{0, 444, 333, 222, 100};
        // At 999 the reduced least of 1000 is missed by one pixel, so the column with giveWay 2
        // goes as well. The remaining 899 are shared 4 to 3, giving 513 and 386.
        QTest::newRow("two go") << 999 << QList<bool>{false, true, true, false, true} << QList<int>{0, 513, 386, 0, 100};
        QTest::newRow("only key columns") << 799 << QList<bool>{false, true, false, false, true} << QList<int>{0, 699, 0, 0, 100};
        // The key columns need 400 and 100, and neither has a giveWay. They keep those widths in a
        // table of 300, and the rest is reached by scrolling.
        QTest::newRow("too narrow even so: scrolls") << 300 << QList<bool>{false, true, false, false, true}
                                                     << QList<int>{0, 400, 0, 0, 100};
    }
    void recordTableColumnsGiveWay()
    {
        QFETCH(int, width);
        QFETCH(QList<bool>, shown);
        QFETCH(QList<int>, widths);
        // A column without giveWay is never hidden. Among the others the highest number goes
        // first, whatever the position: 3, then 2, then 1, which here are the first, fourth and
        // third columns.
        const QList<RecordColumn> columns{{.kind = CellKind::number, .flex = 1, .giveWay = 3}, {.flex = 4},
            {.flex = 3, .giveWay = 1}, {.flex = 2, .giveWay = 2}, {.kind = CellKind::pill, .width = 100}};
        QCOMPARE(RecordTable::shownColumns(columns, width, 1100), shown);
        QCOMPARE(RecordTable::columnWidths(columns, width, 1100), widths);

        // The table as shown: hidden columns, and no sideways scroll while
        // the key columns fit.
        auto fiveColumns = std::make_unique<QStandardItemModel>(3, 5);
        RecordTable table(fiveColumns.get(), {.columns = columns, .showHeader = true, .minWidth = 1100});
        // The width under test is that of the viewport, so the frame on both sides is added. The
        // check after showing waits until the layout has reached it.
        table.resize(width + 2 * table.frameWidth(), 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, pos::test::kWaitMs));
        POS_TRY_COMPARE(table.viewport()->width(), width);
        for (int c = 0; c < columns.size(); ++c) {
            QCOMPARE(!table.isColumnHidden(c), shown[c]);
        }
        // 500 is what the two key columns need together, 400 and 100. Only below that may the
        // table scroll sideways.
        QCOMPARE(table.horizontalScrollBar()->maximum() > 0, width < 500);
    }

    // The message is set once while the model is empty. Filling the model must hide it with no
    // further call from the page, and message() then answers with an empty text.
    void recordTableShowsItsMessageOnlyWhenEmpty()
    {
        auto model = rowModel();
        RecordTable table(model.get(),
            {.columns = {{CellKind::title, 0, 2}, {CellKind::money, 0, 1}, {CellKind::pill, 0, 1}}, .showHeader = true,
                .rowHeight = 64, .minWidth = 900});
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, pos::test::kWaitMs));
        table.setMessage(QStringLiteral("Nothing here for this period."));
        auto* message = table.findChild<QLabel*>("recordTableMessage");
        QVERIFY(message->isVisibleTo(&table));
        QCOMPARE(table.message(), QStringLiteral("Nothing here for this period."));
        model->setItems(threeRows());
        QVERIFY(!message->isVisibleTo(&table));
        QCOMPARE(table.message(), QString());
        QCOMPARE(table.rowHeight(0), 64);
        // Narrower than the least width: the table scrolls sideways.
        QCOMPARE(table.columnWidth(0) + table.columnWidth(1) + table.columnWidth(2), 900);
        QVERIFY(table.horizontalScrollBar()->maximum() > 0);
    }

    // Compares the ground of the selected row with that of the row below it by reading pixels from
    // a painted image.
    void recordTablePaintsTheSelectionInTheBrand()
    {
        auto model = rowModel();
        model->setItems(threeRows());
        QWidget window;
        // The sheet on the application, as the till has it: the style then
        // paints rows too.
        AppTheme::build(BrandColors::defaults()).apply(*qApp);
        auto* table = new RecordTable(
            model.get(), {.columns = {{CellKind::title}, {CellKind::money, 120}, {CellKind::pill, 110}}}, &window);
        table->resize(600, 300);
        window.resize(600, 300);
        window.show();
        table->showSelected(0);
        const QImage image = table->viewport()->grab().toImage();
        // Right of the title text, left of the amount: the row's ground.
        const QColor selected = image.pixelColor(300, 4);
        // Rows are 56 high by default, so this is the same spot one row further down: 4 pixels
        // below the top edge of row 1.
        const QColor plain = image.pixelColor(300, 56 + 4);
        // The primary at 8 % over white: light, and bluer than it is red.
        QVERIFY2(selected.red() > 220 && selected.blue() > selected.red() + 5, qPrintable(selected.name()));
        QCOMPARE(plain, QColor(Qt::white));
    }

    // A back-office table declared by its columns: which cells the page's
    // own painter gets, and which the table paints itself.
    void recordTableOwnCellsByKind_data()
    {
        QTest::addColumn<QList<RecordColumn>>("columns");
        QTest::addColumn<QList<int>>("painted"); // the columns the page's painter is given
        QTest::newRow("number and actions are the table's") << QList<RecordColumn>{{.kind = CellKind::number, .flex = 1},
            {.flex = 4}, {.flex = 3}, {.kind = CellKind::more, .flex = 2, .align = Qt::AlignHCenter}}
                                                            << QList<int>{1, 2};
        QTest::newRow("every column the page's")
            << QList<RecordColumn>{{.flex = 1}, {.flex = 1}, {.flex = 1}} << QList<int>{0, 1, 2};
    }
    // Collects the columns for which the page's painter is called. The painter runs for each row
    // it has to draw, so a set keeps a column from counting three times.
    void recordTableOwnCellsByKind()
    {
        QFETCH(QList<RecordColumn>, columns);
        QFETCH(QList<int>, painted);
        auto model = rowModel();
        model->setItems(threeRows());
        QSet<int> given;
        RecordTable table(model.get(),
            {.columns = columns,
                .rowHeight = 56,
                .minWidth = 400,
                .headerBand = 46,
                .choosable = false,
                .paintCell = [&given](const RecordCellPaint& c) {
                    given.insert(c.column());
                    c.shown();
                }});
        table.resize(600, 300);
        // Grabbing renders the viewport into an image, which makes the painter run without the
        // table being shown on screen.
        table.viewport()->grab();
        QList<int> seen = given.values();
        // A QSet has no fixed order, so the columns are sorted before they are compared with the
        // expected list.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, painted);
        QCOMPARE(table.horizontalHeader()->height(), 46);
        // The options give a height for the header but leave out showHeader, and the header must
        // appear all the same.
        QVERIFY(!table.horizontalHeader()->isHidden());
    }

    // The back-office table chooses no row itself: a tap is reported, the
    // page marks the row it shows, and the mark follows the page.
    void recordTableMarksOnlyWhatThePageShows()
    {
        auto model = rowModel();
        model->setItems(threeRows());
        QList<int> tapped;
        RecordTable table(model.get(),
            {.columns = {{.kind = CellKind::number, .flex = 1}, {.flex = 4}, {.kind = CellKind::more, .flex = 1}},
                .onSelect = [&](int row) { tapped << row; },
                .rowHeight = 56,
                .minWidth = 400,
                .selectedTint = 0.04,
                .headerBand = 44,
                .choosable = false,
                .messageName = QStringLiteral("ownTableMessage"),
                .paintCell = [](const RecordCellPaint& c) { c.shown(); }});
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, pos::test::kWaitMs));
        // A table that does not choose rows takes no keyboard focus either, so arrow keys cannot
        // move a highlight in it.
        QCOMPARE(table.focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowCentre(table, 1));
        QCOMPARE(tapped, QList<int>{1});
        QCOMPARE(table.shownSelected(), -1);
        // The page turns the key of the record it shows into a row and marks that. Without a key
        // rowOfKey gives -1, which takes the mark away, so the page needs no special case for
        // showing nothing.
        table.showMarked(model->rowOfKey(QStringLiteral("c")));
        QCOMPARE(table.shownSelected(), 2);
        table.showMarked(model->rowOfKey(std::nullopt));
        QCOMPARE(table.shownSelected(), -1);
        model->setItems(QList<Row>{});
        table.setMessage(QStringLiteral("No suppliers match."));
        // The label is found under the name given in the options, so a page can tell its own
        // message from that of another table.
        auto* message = table.findChild<QLabel*>(QStringLiteral("ownTableMessage"));
        QVERIFY(message && message->isVisibleTo(&table));
        QCOMPARE(table.message(), QStringLiteral("No suppliers match."));
    }

    // No key and an unknown key both give -1, the same value that clears a highlight, so the
    // result can go straight to showMarked.
    void rowOfKey_data()
    {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<int>("row");
        QTest::newRow("listed") << std::optional<QString>(QStringLiteral("b")) << 1;
        QTest::newRow("not listed") << std::optional<QString>(QStringLiteral("z")) << -1;
        QTest::newRow("none") << std::optional<QString>() << -1;
    }
    void rowOfKey()
    {
        QFETCH(std::optional<QString>, key);
        QFETCH(int, row);
        auto model = rowModel();
        model->setItems(threeRows());
        QCOMPARE(model->rowOfKey(key), row);
    }

    // The rule compares the trimmed text with the last query sent. An absent result means there is
    // nothing to send, while an empty string is a real query that asks for the whole list again.
    void searchQueryToSend_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("last");
        QTest::addColumn<std::optional<QString>>("sent");
        QTest::newRow("a word") << "milk"
                                << "" << std::optional<QString>("milk");
        QTest::newRow("spaces alone") << "   "
                                      << "" << std::optional<QString>();
        // "  milk " is trimmed to "milk", which was sent before, so spaces around a word do not
        // start the same search twice.
        QTest::newRow("spaces around the same word") << "  milk "
                                                     << "milk" << std::optional<QString>();
        QTest::newRow("cleared") << ""
                                 << "milk" << std::optional<QString>("");
        QTest::newRow("cleared to spaces") << "  "
                                           << "milk" << std::optional<QString>("");
    }
    void searchQueryToSend()
    {
        QFETCH(QString, text);
        QFETCH(QString, last);
        QFETCH(std::optional<QString>, sent);
        QCOMPARE(SearchField::queryToSend(text, last), sent);
    }

    // The fake clock moves only through advanceMs, so the wait of 300 ms is checked to the
    // millisecond without waiting in real time. The clock is declared before the field that uses
    // it, so it is destroyed after it.
    void searchFieldSendsOnceTypingPauses()
    {
        test::FakeClock clock;
        QStringList sent;
        SearchField::Params params;
        params.clock = &clock;
        params.onSearch = [&](const QString& q) { sent << q; };
        SearchField field(params);
        field.show();
        field.setFocus();

        QTest::keyClicks(&field, QStringLiteral("mi"));
        clock.advanceMs(299);
        QVERIFY(sent.isEmpty());
        QTest::keyClicks(&field, QStringLiteral("lk"));
        // By now 598 ms have passed since the first keys but only 299 since the last one, so
        // nothing may be sent yet.
        clock.advanceMs(299);
        QVERIFY(sent.isEmpty()); // each key restarts the wait
        clock.advanceMs(1);
        QCOMPARE(sent, QStringList{"milk"});

        QTest::keyClicks(&field, QStringLiteral("  "));
        clock.advanceMs(300);
        QCOMPARE(sent, QStringList{"milk"});

        // Selecting all and deleting, then typing spaces, leaves a box that trims to an empty
        // text. That differs from "milk", so the empty query is sent once.
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QStringLiteral("   "));
        clock.advanceMs(300);
        QCOMPARE(sent, (QStringList{"milk", ""}));

        // Enter sends at once and the wait does not send it again.
        QTest::keyClicks(&field, QStringLiteral("dal"));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(sent, (QStringList{"milk", "", "dal"}));
        clock.advanceMs(1000);
        QCOMPARE(sent.size(), 3);

        // The page clears the box itself: nothing is sent back, and typing
        // the old word again is a new query.
        field.setText(QString());
        clock.advanceMs(1000);
        QCOMPARE(sent.size(), 3);
        // "dal" was also the last query sent. It goes out again only because setText made the
        // field forget it; otherwise the page would have cleared its list and the user's search
        // would be ignored.
        QTest::keyClicks(&field, QStringLiteral("dal"));
        clock.advanceMs(300);
        QCOMPARE(sent, (QStringList{"milk", "", "dal", "dal"}));
    }
};

POS_TEST_MAIN(ListWidgetsTest)
#include "list_widgets_test.moc"
