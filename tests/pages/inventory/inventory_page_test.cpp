/*
 * Tests the inventory page, from its plain text and layout rules up to the whole page on a test
 * till with a fake backend. A test puts products on the till's shelf, opens the page through
 * openInventory, and reads tiles, table cells and labels back by object name. Stock and the filter
 * are held in the till's container, so a change made there has to show in the cards, and a filter
 * outlives the page that set it. Movements come from the backend instead, where forced answers and
 * the request log show what the page asked for.
 */
#include "features/cart/cart_providers.h"
#include "features/catalog/catalog_filters.h"
#include "features/catalog/catalog_providers.h"
#include "features/catalog/catalog_views.h"
#include "pages/inventory/inventory_filters_card.h"
#include "pages/inventory/inventory_page.h"
#include "pages/inventory/inventory_rules.h"
#include "pages/inventory/inventory_stats_row.h"
#include "pages/inventory/inventory_table_card.h"
#include "pages/inventory/stock_movement_card.h"
#include "theme/app_colors.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/filter_box.h"
#include "widgets/controls/fit_label.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/record_table.h"
#include "widgets/page/wide_or_stacked.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "../products/catalog_till.h"

#include "support/test_main.h"

using namespace pos;
using test::part;

namespace {

// Answers are forced, calls counted and requests looked up under this one path, so they all have
// to use the same constant.
const std::string kMovements = "/terminal/stock/movements";

// Hands back a shown page whose late parts exist too, so a test can look up the side cards by name
// straight away. The page works on the till's container, so declare the till before the page:
// locals are destroyed in reverse order and the page then goes first. The default size gives the
// side-by-side layout.
std::unique_ptr<InventoryPage> openInventory(test::CatalogTill& till, QSize size = {1280, 900})
{
    auto page = std::make_unique<InventoryPage>(till.container);
    page->resize(size);
    page->show();
    page->activateWindow();
    // The side cards follow the first frame.
    if (!QTest::qWaitFor([&page] { return page->isWhole(); }, test::kWaitMs)) {
        // qFail records the failure but does not leave the function, so the page is still returned
        // and the calling test goes on with it.
        QTest::qFail("the page never made all its parts", __FILE__, __LINE__);
    }
    return page;
}

// A tile's number sits in a label named after the tile with "Value" added: statAvailable is read
// from statAvailableValue. The text comes back as shown, commas included.
QString stat(QWidget* page, const char* name)
{
    return part<FitLabel>(page, QString::fromLatin1(name) + QStringLiteral("Value"))->text();
}

// The tests read the table's model and not its painted cells, so the column numbers below are the
// model's: 1 is the name, 3 the stock, 4 the reorder level and 6 the status.
QAbstractItemModel* rowsOf(QWidget* page) { return part<RecordTable>(page, QStringLiteral("inventoryTable"))->model(); }

// Turns the newest movements request into "key=value" strings, in the order the log holds them.
// With no request yet the list is empty, so a compare fails plainly instead of reading the back of
// an empty log.
QStringList lastQuery(test::CatalogTill& till)
{
    const auto log = till.fx.backend.requestsTo("GET", kMovements);
    QStringList out;
    if (!log.empty()) {
        for (const auto& [key, value] : log.back().query) {
            out.append(QString::fromStdString(key + "=" + value));
        }
    }
    return out;
}

// Picks an entry the way a user does, through the open menu. The entry is a position counted from
// 0, so reordering the menu changes what a caller picks.
void choose(Dropdown* box, int entry)
{
    box->openMenu();
    POS_TRY_VERIFY(box->menu()->isVisible());
    box->menu()->actions().at(entry)->trigger();
    // Triggering an action from code does not close an open menu, so the helper closes it itself.
    box->menu()->close();
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The tests build their own till or widget, so none leans on what another left behind.
class InventoryPageTest : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // 1234567 needs two commas, and 999 and 1000 lie on either side of the first one. The
        // lowest qint64 has no positive counterpart in its type, so formatting that first negates
        // the value would overflow; its row pins the full text.
        QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(1000) << "1,000";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("negative") << qint64(-1234) << "-1,234";
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void rules()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(InventoryRules::withCommas(value), text);

        // From here on the fetched row is not used, so these checks repeat for each of the six
        // rows. They pin both sides of each width step: 559 gives one tile per line and 560 two,
        // 899 still two and 900 four.
        QCOMPARE(InventoryRules::tilesPerLine(559), 1);
        QCOMPARE(InventoryRules::tilesPerLine(560), 2);
        QCOMPARE(InventoryRules::tilesPerLine(899), 2);
        QCOMPARE(InventoryRules::tilesPerLine(900), 4);
        QCOMPARE(InventoryRules::quantityText(3), QStringLiteral("+3"));
        QCOMPARE(InventoryRules::quantityText(0), QStringLiteral("0"));
        QCOMPARE(InventoryRules::quantityText(-2), QStringLiteral("-2"));
        // Zero does not count as coming in, which is why the movement card shows its plain 0 in
        // red.
        QVERIFY(InventoryRules::quantityIsIn(3) && !InventoryRules::quantityIsIn(0) && !InventoryRules::quantityIsIn(-2));
        // The first flag picks the connection sentence; with it false, the second decides between
        // still loading and loaded but empty.
        QCOMPARE(InventoryRules::movementsEmptyText(true, false), QStringLiteral("Movements load when the till is online."));
        QCOMPARE(InventoryRules::movementsEmptyText(false, false), QStringLiteral("Loading movements…"));
        QCOMPARE(InventoryRules::movementsEmptyText(false, true), QStringLiteral("No movements to show yet."));
        // The limit is inclusive, and height counts as well as width: at 1150 wide, a height of
        // 860 stands side by side and 859 stacks.
        QVERIFY(WideOrStacked::sideBySide({1150, 860}, InventoryRules::wideFrom));
        QVERIFY(!WideOrStacked::sideBySide({1150, 859}, InventoryRules::wideFrom));
    }

    // Stock 5 at a reorder level of 5 is low and red; 6 is in stock; no
    // level reads "-"; a negative stock lowers the available sum.
    void totalsAndRowsFollowTheReorderLevel()
    {
        test::CatalogTill till;
        // After the category a row gives the reorder level, the reserved and the in-transit count;
        // Chai leaves out all three. That makes 5 + 6 + 1 - 4 = 8 available, 2 + 3 = 5 reserved
        // and 1 + 0 = 1 in transit.
        till.stock({{QStringLiteral("a"), QStringLiteral("Atta"), 5, QStringLiteral("Grocery"), 5, 2, 1},
            {QStringLiteral("b"), QStringLiteral("Besan"), 6, QStringLiteral("Grocery"), 5, 3, 0},
            {QStringLiteral("c"), QStringLiteral("Chai"), 1, QStringLiteral("Drinks")},
            {QStringLiteral("d"), QStringLiteral("Dal"), -4, QStringLiteral("Grocery"), 2}});
        auto page = openInventory(till);
        POS_TRY_COMPARE(rowsOf(page.get())->rowCount(), 4);
        QCOMPARE(stat(page.get(), "statAvailable"), QStringLiteral("8"));
        QCOMPARE(stat(page.get(), "statReserved"), QStringLiteral("5"));
        QCOMPARE(stat(page.get(), "statInTransit"), QStringLiteral("1"));
        // Two are low although just one row reads "Low Stock": Atta with 5 at a level of 5, and
        // Dal with -4 at a level of 2, which the tile counts even though its row says "Out of
        // Stock".
        QCOMPARE(stat(page.get(), "statLowStock"), QStringLiteral("2"));
        QAbstractItemModel* model = rowsOf(page.get());
        const auto cell = [model](int row, int col, int role = Qt::DisplayRole) { return model->index(row, col).data(role); };
        QCOMPARE(cell(0, 0).toString(), QStringLiteral("1"));
        QCOMPARE(cell(0, 6).toString(), QStringLiteral("Low Stock"));
        QCOMPARE(cell(0, 3, Qt::ForegroundRole).value<QColor>(), AppColors::negative());
        QCOMPARE(cell(1, 6).toString(), QStringLiteral("In Stock"));
        // An invalid value means the model names no colour for this cell, so the view keeps its
        // normal text colour.
        QVERIFY(!cell(1, 3, Qt::ForegroundRole).isValid());
        QCOMPARE(cell(2, 4).toString(), QStringLiteral("-"));
        QCOMPARE(cell(2, 6).toString(), QStringLiteral("In Stock"));
        QCOMPARE(cell(3, 3).toString(), QStringLiteral("-4"));
        QCOMPARE(cell(3, 6).toString(), QStringLiteral("Out of Stock"));
        QCOMPARE(cell(1, 1, RecordRole::subtitle).toString(), QStringLiteral("Grocery"));
    }

    // The page reads the catalog list billing holds, mapping no list of its
    // own: its rows and totals follow that list when the stock changes.
    void rowsFollowTheSharedCatalog()
    {
        test::CatalogTill till;
        QList<test::ShelfRow> rows{{QStringLiteral("a"), QStringLiteral("Atta"), 9, QStringLiteral("Grocery"), 5},
            {QStringLiteral("b"), QStringLiteral("Besan"), 6, QStringLiteral("Grocery"), 5}};
        till.stock(rows);
        auto page = openInventory(till);
        // The same model pointer is used before and after the stock changes, so the table has to
        // update its model in place and not swap it for another.
        QAbstractItemModel* model = rowsOf(page.get());
        POS_TRY_COMPARE(model->rowCount(), 2);
        // Opening the page has to bring the shared catalog provider to life and must leave the
        // separate inventory provider uncreated.
        QVERIFY(till.container.exists(catalogEntriesProvider));
        QVERIFY(!till.container.exists(inventoryProvider));
        QCOMPARE(stat(page.get(), "statLowStock"), QStringLiteral("0"));

        // Besan drops from 6 to 4, under its level of 5. The available sum goes from 9 + 6 = 15 to
        // 9 + 4 = 13, and the low count from 0 to 1.
        rows[1].stock = 4;
        till.stock(rows);
        POS_TRY_COMPARE(model->index(1, 3).data().toString(), QStringLiteral("4"));
        QCOMPARE(model->index(1, 6).data().toString(), QStringLiteral("Low Stock"));
        QCOMPARE(stat(page.get(), "statAvailable"), QStringLiteral("13"));
        QCOMPARE(stat(page.get(), "statLowStock"), QStringLiteral("1"));
        // The status is set on the filter itself, with no control touched, so the table has to
        // listen to the shared filter.
        till.container.read(inventoryFilterProvider)->setStatus(StockStatus::lowStock);
        POS_TRY_COMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Besan"));
    }

    void statsRowFlowsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        // Each row is named after its width, so a failure tells at once which side of a step
        // broke.
        QTest::newRow("559") << 559 << 1;
        QTest::newRow("560") << 560 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 4;
    }
    void statsRowFlowsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        // The row takes its four totals directly, so it can be tested without a till or a page.
        InventoryStatsRow row(1234567, 0, 0, 0);
        // 104 is the height of one tile. Where the tiles need more lines, the row has to correct
        // its own height, which the last compare checks against statsRowHeight.
        row.resize(width, 104);
        row.show();
        QCOMPARE(row.tilesOnFirstLine(), perLine);
        QCOMPARE(part<FitLabel>(&row, QStringLiteral("statAvailableValue"))->text(), QStringLiteral("1,234,567"));
        const QWidget* first = part<QWidget>(&row, QStringLiteral("statAvailable"));
        const QWidget* second = part<QWidget>(&row, QStringLiteral("statReserved"));
        // The tiles of a line share what the 16 pixel gaps leave: at 560 that is (560 - 16) / 2 =
        // 272, at 900 it is (900 - 48) / 4 = 213. At 899 the integer division drops the half pixel
        // and gives 441.
        QCOMPARE(first->width(), (width - (perLine - 1) * 16) / perLine);
        QCOMPARE(first->height(), 104);
        QCOMPARE(second->y() == first->y(), perLine > 1);
        QCOMPARE(row.height(), InventoryRules::statsRowHeight(width));
    }

    // One filter behind both cards: a status set in the filters card shows
    // in the table's box; "Clear All" empties the table's search field.
    void bothCardsShareTheFilter()
    {
        test::CatalogTill till;
        // Atta with 5 at a level of 5 is low, and Besan without a level is in stock, so either
        // status leaves exactly one row.
        till.stock({{QStringLiteral("a"), QStringLiteral("Atta"), 5, QStringLiteral("Grocery"), 5},
            {QStringLiteral("b"), QStringLiteral("Besan"), 60, QStringLiteral("Grocery")}});
        auto page = openInventory(till);
        POS_TRY_COMPARE(rowsOf(page.get())->rowCount(), 2);
        auto* note = part<QLabel>(page.get(), QStringLiteral("inventoryFilterNote"));
        QCOMPARE(note->text(), QStringLiteral("Showing every product."));
        choose(part<Dropdown>(page.get(), QStringLiteral("inventoryStatusBox")), 2); // "Low Stock"
        auto* tableStatus = part<FilterBox>(page->tableCard(), QStringLiteral("filterBarStatus"));
        QCOMPARE(tableStatus->value(), std::optional<QString>("Low Stock"));
        QCOMPARE(rowsOf(page.get())->rowCount(), 1);
        QCOMPARE(note->text(), QStringLiteral("Showing a filtered list."));

        auto* search = part<QLineEdit>(page->tableCard(), QStringLiteral("searchField"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("zzz"));
        // There is no wait here: the table has to follow the query by the time the key events have
        // been handled. The low status still applies, so the text is searched in Atta's row alone.
        QCOMPARE(rowsOf(page.get())->rowCount(), 0);
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("inventoryClearAll")), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(tableStatus->value(), std::nullopt);
        QCOMPARE(rowsOf(page.get())->rowCount(), 2);
        QCOMPARE(note->text(), QStringLiteral("Showing every product."));

        // Coming back: the kept status shows in both boxes, the search box
        // is empty while the kept query still filters.
        till.container.read(inventoryFilterProvider)->setStatus(StockStatus::inStock);
        search->setText(QString());
        // The old page goes before the query is set, so its search field plays no part. The filter
        // stays in the till's container, where the new page finds it.
        page.reset();
        till.container.read(inventoryFilterProvider)->setQuery(QStringLiteral("bes"));
        page = openInventory(till);
        POS_TRY_COMPARE(rowsOf(page.get())->rowCount(), 1);
        QCOMPARE(part<QLineEdit>(page->tableCard(), QStringLiteral("searchField"))->text(), QString());
        QCOMPARE(part<FilterBox>(page.get(), QStringLiteral("inventoryStatusBox"))->value(), std::optional<QString>("In Stock"));
        QCOMPARE(
            part<FilterBox>(page->tableCard(), QStringLiteral("filterBarStatus"))->value(), std::optional<QString>("In Stock"));
    }

    // Past the rows in sight, a search shows its first rows at once and the
    // rest below them when found, without a reset: the rows in the end are
    // the plain walk's.
    void searchShowsTheFirstRowsThenAddsTheRest()
    {
        test::CatalogTill till;
        till.stockNumbered(90);
        auto page = openInventory(till);
        POS_TRY_COMPARE(rowsOf(page.get())->rowCount(), 90);
        QAbstractItemModel* rows = rowsOf(page.get());
        auto* search = part<QLineEdit>(page->tableCard(), QStringLiteral("searchField"));
        search->setFocus();
        // The wait for 90 rows comes first because the catalog value is dereferenced below and has
        // to be loaded by then.
        QList<InventoryItem> catalog;
        for (const CatalogEntry& e : *till.container.read(catalogEntriesProvider)->state().value) {
            catalog << toInventoryItem(e);
        }
        const auto shownNames = [rows] {
            QStringList out;
            for (int r = 0; r < rows->rowCount(); ++r) {
                out << rows->index(r, 1).data().toString();
            }
            return out;
        };
        for (const QString& query : {QStringLiteral("item"), QStringLiteral("item 1"), QStringLiteral("ite")}) {
            QStringList walked;
            // A plain pass over the whole catalog gives the expected names and their order. The
            // table is held to it twice: its first rows must be the start of this list, and its
            // final rows the whole of it.
            for (const InventoryItem& i : filterInventory(catalog, ListFilter{}.withQuery(query))) {
                walked << i.name;
            }
            search->clear();
            QTest::keyClicks(search, query);
            const QStringList first = shownNames();
            QVERIFY(!first.isEmpty());
            QCOMPARE(first, walked.mid(0, first.size()));
            // The spy starts after the typing, so a reset that brings in the first rows is not
            // counted. The rest must be inserted, since a model reset makes views drop their
            // selection.
            QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
            POS_TRY_COMPARE(rows->rowCount(), int(walked.size()));
            QCOMPARE(resets.count(), 0);
            QCOMPARE(shownNames(), walked);
        }
    }

    // "All" asks without a group, "Return" for returns; quantities above
    // zero read "+n" in green, zero and below in red with their own sign.
    void movementTabsAndQuantities()
    {
        test::CatalogTill till;
        // The three entries cover a quantity above, at and below zero. The return carries a sku
        // and no product name; the transfer's name ends up in its title.
        const Json answer = {{"movements",
            {{{"group", "sale"}, {"product_name", "Atta"}, {"created_at", "2025-03-05T09:37:00Z"}, {"quantity", 3}},
                {{"group", "return"}, {"sku", "B-1"}, {"created_at", "2025-03-05T09:37:00Z"}, {"quantity", 0}},
                {{"group", "transfer"}, {"product_name", "Chai"}, {"reference", "TR-9"}, {"created_at", "2025-03-05T09:37:00Z"},
                    {"quantity", -2}}}}};
        till.fx.backend.forceAnswer("GET", kMovements, 200, answer, -1);
        auto page = openInventory(till);
        auto* card = part<StockMovementCard>(page.get(), QStringLiteral("stockMovementCard"));
        POS_TRY_COMPARE(card->rowCount(), 3);
        QCOMPARE(lastQuery(till), QStringList({"limit=50"}));
        // The compares by position rely on the labels being found in the order of the entries in
        // the answer.
        const auto quantities = card->findChildren<QLabel*>(QStringLiteral("movementQuantity"));
        QCOMPARE(quantities.size(), 3);
        QCOMPARE(quantities.at(0)->text(), QStringLiteral("+3"));
        QCOMPARE(quantities.at(0)->palette().color(QPalette::WindowText), AppColors::positive());
        QCOMPARE(quantities.at(1)->text(), QStringLiteral("0"));
        QCOMPARE(quantities.at(1)->palette().color(QPalette::WindowText), AppColors::negative());
        QCOMPARE(quantities.at(2)->text(), QStringLiteral("-2"));
        QCOMPARE(quantities.at(2)->palette().color(QPalette::WindowText), AppColors::negative());
        QCOMPARE(card->findChildren<QLabel*>(QStringLiteral("movementTitle")).at(2)->text(), QStringLiteral("Transfer - Chai"));

        auto* tabs = part<FilterChips>(page.get(), QStringLiteral("movementTabs"));
        // Counting from here leaves out the page's first request, so each tab press must add
        // exactly one. Going back to "All" asks again and does not reuse the first answer.
        const int before = till.fx.backend.callCount("GET", kMovements);
        QTest::mouseClick(tabs->chip(QStringLiteral("Return")), Qt::LeftButton);
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", kMovements), before + 1);
        QCOMPARE(lastQuery(till), QStringList({"group=return", "limit=50"}));
        QCOMPARE(tabs->selected(), std::optional<QString>("return"));
        QTest::mouseClick(tabs->chip(QStringLiteral("All")), Qt::LeftButton);
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", kMovements), before + 2);
        QCOMPARE(lastQuery(till), QStringList({"limit=50"}));

        // A new visit starts on "All" again.
        QTest::mouseClick(tabs->chip(QStringLiteral("Sale")), Qt::LeftButton);
        // Waiting for the request proves that "Sale" was really chosen before the page goes, so
        // the empty selection on the new page means something.
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", kMovements), before + 3);
        page.reset();
        page = openInventory(till);
        QCOMPARE(part<FilterChips>(page.get(), QStringLiteral("movementTabs"))->selected(), std::nullopt);
    }

    void movementsThatFailSayTheyNeedTheConnection()
    {
        test::CatalogTill till;
        till.fx.backend.forceAnswer("GET", kMovements, 500, Json{{"error", {{"message", "down"}}}}, -1);
        // Held long enough for the page to show that it is loading.
        till.fx.backend.setDelay("GET", kMovements, std::chrono::seconds(5));
        auto page = openInventory(till);
        auto* empty = part<QLabel>(page.get(), QStringLiteral("movementsEmpty"));
        // The answer is still held back when openInventory returns, so the loading text can be
        // compared without a wait. The next compare has to outlast what is left of the delay.
        QCOMPARE(empty->text(), QStringLiteral("Loading movements…"));
        POS_TRY_COMPARE(empty->text(), QStringLiteral("Movements load when the till is online."));
    }

    void bothLayouts()
    {
        test::CatalogTill till;
        auto page = openInventory(till, {1280, 900});
        QVERIFY(page->isSideBySide());
        QCOMPARE(part<QWidget>(page.get(), QStringLiteral("inventoryFiltersCard"))->height(), 300);
        // The width stays the same, so it is the height, now under the 860 of the rules, that
        // stacks the cards. The table and the movements alone make 640 + 420 = 1060, more than the
        // page's 720: stacked cards are not squeezed to fit.
        page->resize(1280, 720);
        POS_TRY_VERIFY(!page->isSideBySide());
        QCOMPARE(page->tableCard()->height(), 640);
        QCOMPARE(part<QWidget>(page.get(), QStringLiteral("stockMovementCard"))->height(), 420);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header; without it the class's meta-object code would be missing at link time.
POS_TEST_MAIN(InventoryPageTest)
#include "inventory_page_test.moc"
