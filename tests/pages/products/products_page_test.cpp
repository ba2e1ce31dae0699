/*
 * Runs the products page against a stocked test till and compares what the widgets show with what
 * the rules say they should. A test stocks the till, opens the page on the till's container, then
 * acts by mouse, by keys or through the providers, and reads back the footer, rows, tiles,
 * messages and cart. Container state such as the filter, cart and route lives in the till, not the
 * page, so a test can also change it from outside and watch the page follow. Loading, adding to
 * the bill and long counts finish later, so those are polled; plain comparisons demand that the
 * change is already visible. Two tests check the wording and layout rules with no page at all.
 */
#include "features/cart/cart_controller.h"
#include "features/cart/cart_providers.h"
#include "features/catalog/catalog_filters.h"
#include "features/catalog/catalog_providers.h"
#include "features/catalog/catalog_views.h"
#include "features/labels/label_cart_notifier.h"
#include "features/navigation/app_route.h"
#include "pages/products/category_breakdown_card.h"
#include "pages/products/product_table_card.h"
#include "pages/products/products_page.h"
#include "pages/products/products_rules.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/filter_box.h"
#include "widgets/controls/fit_label.h"
#include "widgets/list/list_filter_bar.h"
#include "widgets/list/pager.h"
#include "widgets/list/record_table.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/scanner/scan_listener.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QtTest>

#include "catalog_till.h"

#include "support/busy_worker.h"
#include "support/held_pool.h"
#include "support/scan_keys.h"

#include "support/test_main.h"

using namespace pos;
using test::part;

namespace {

// The page works on the till's container, so the till has to outlive it. Callers declare the till
// first, which makes the page go first at the end of the scope.
std::unique_ptr<ProductsPage> openProducts(test::CatalogTill& till, QSize size = {1280, 720})
{
    auto page = std::make_unique<ProductsPage>(till.container);
    page->resize(size);
    page->show();
    // Keyboard focus belongs to the active window, so without this a later setFocus on the search
    // box would not make it the focus widget.
    page->activateWindow();
    // The side cards follow the first frame.
    if (!QTest::qWaitFor([&page] { return page->isWhole(); }, test::kWaitMs)) {
        // qFail only records the failure and does not leave this helper, so the page is still
        // returned and the caller's own checks run on it.
        QTest::qFail("the page never made all its parts", __FILE__, __LINE__);
    }
    return page;
}

// The catalog as the page shows it: billing's list, each entry mapped.
QList<Product> shelfProducts(test::CatalogTill& till)
{
    // Dereferences the loaded value, so the catalog must have arrived before this is called.
    // Callers first wait for a footer that already counts the products.
    QList<Product> out;
    for (const CatalogEntry& e : *till.container.read(catalogEntriesProvider)->state().value) {
        out << toProduct(e);
    }
    return out;
}

// Reads the text as it is at this moment. A test that expects a later update wraps the call in
// POS_TRY_COMPARE, which asks again until the text fits or time runs out.
QString footer(QWidget* page) { return part<QLabel>(page, QStringLiteral("productFooterText"))->text(); }

// The numbers run on across pages and do not restart at 1, so the third page of ten gives 21 and
// up.
QList<int> numbers(ProductsPage* page)
{
    QList<int> out;
    for (const ProductRow& r : page->tableCard()->shownRows()) {
        out << r.number;
    }
    return out;
}

// The entry is a position in the menu counted from 0: entry 1 of the rows-per-page box is 25.
// Triggering an action from code does not close the open menu, so it is closed by hand before the
// test goes on clicking.
void productsPageChoose(Dropdown* box, int entry)
{
    box->openMenu();
    POS_TRY_VERIFY(box->menu()->isVisible());
    box->menu()->actions().at(entry)->trigger();
    box->menu()->close();
}

// A product that is not in the cart gives 0 and not an error, so a test can poll this while the
// line is still being added.
int productsPageQty(CartController& cart, const QString& id)
{
    const qsizetype at = cart.state().indexOf(id);
    return at < 0 ? 0 : cart.state().items[at].qty;
}

// visualRect answers in the viewport's coordinates, so the point is for clicks sent to
// table->viewport() and not to the table itself. Column 2 is the name cell, away from the row's
// buttons.
QPoint productRowPoint(RecordTable* table, int row) { return table->visualRect(table->model()->index(row, 2)).center(); }

// The value label carries the tile's name with "Value" at the end: "overviewLowStock" looks up
// "overviewLowStockValue".
QString tile(QWidget* page, const char* name)
{
    return part<FitLabel>(page, QString::fromLatin1(name) + QStringLiteral("Value"))->text();
}

// 12 teas and 13 dals.
QList<test::ShelfRow> teaAndDal()
{
    QList<test::ShelfRow> rows;
    for (int i = 1; i <= 25; ++i) {
        // Pads to two digits, so 7 gives "p07" and "Tea 07". The padding lets the query "tea 01"
        // pick out a single product.
        const QString two = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        // A stock of 50 is well above the low-stock limit of 20, so with these rows the low-stock
        // tile starts at 0 until a test lowers one.
        rows << test::ShelfRow{QStringLiteral("p") + two, (i <= 12 ? QStringLiteral("Tea ") : QStringLiteral("Dal ")) + two, 50};
    }
    return rows;
}

} // namespace

// Tests that need a page build their own till, so no stock, cart line or filter is carried from
// one test to the next and they can run in any order.
class ProductsPageTest : public QObject {
    Q_OBJECT

private slots:
    // The start is an offset counted from 0 while the text counts from 1: start 20 with 5 shown
    // gives 20 + 1 = 21 up to 20 + 5 = 25. A total of 0 has no range to name and gets its own
    // words.
    void footerWordsAndShares_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 0 << 0 << "No products";
        QTest::newRow("first page") << 0 << 10 << 25 << "Showing 1 - 10 of 25 products";
        QTest::newRow("last page") << 20 << 5 << 25 << "Showing 21 - 25 of 25 products";
        QTest::newRow("one") << 0 << 1 << 1 << "Showing 1 - 1 of 1 products";
    }
    // Runs once for each data row. The share checks at the end do not use the row and simply
    // repeat.
    void footerWordsAndShares()
    {
        QFETCH(int, start);
        QFETCH(int, shown);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(ProductsRules::footerText(start, shown, total), text);
        // Shares round halves away from zero; an empty catalog has none.
        QCOMPARE(ProductsRules::sharePercent(1, 8), 13);
        // 1 of 8 is 12.5 percent and goes up to 13, while 1 of 3 is 33.3 percent and goes down to
        // 33.
        QCOMPARE(ProductsRules::sharePercent(1, 3), 33);
        // A total of 0 must be caught before the division; the share is then 0.
        QCOMPARE(ProductsRules::sharePercent(0, 0), 0);
        QCOMPARE(ProductsRules::sharePercent(5, 5), 100);
    }

    void layoutAndToolbarBreakpoints()
    {
        // Both limits count as wide enough, and both have to be met: one pixel short in width
        // fails however tall the page is, and one short in height fails at a width of 1400.
        QVERIFY(WideOrStacked::sideBySide({1150, 640}, ProductsRules::wideFrom));
        QVERIFY(!WideOrStacked::sideBySide({1149, 900}, ProductsRules::wideFrom));
        QVERIFY(!WideOrStacked::sideBySide({1400, 639}, ProductsRules::wideFrom));
        // At the limit of 640 the second width is the 130 passed in. One pixel less and the bar
        // switches to two equal widths of 313.
        QCOMPARE(ListFilterBar::widths(640, 640, 130), (ListFilterBar::Widths{243, 130}));
        QCOMPARE(ListFilterBar::widths(639, 640, 130), (ListFilterBar::Widths{313, 313}));
    }

    // 25 products at 10 a page: the third page holds 21 to 25; a search
    // down to 12 shows the second page (the index kept at 2); 25 a page goes
    // back to the first.
    void pagesClampWithoutLosingTheIndex()
    {
        test::CatalogTill till;
        till.stock(teaAndDal());
        auto page = openProducts(till);
        // The catalog loads after the page is up, so the first full footer is waited for. The
        // steps after it rely on the rows being there.
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 25 products"));
        auto* next = part<QToolButton>(page.get(), QStringLiteral("productNextPage"));
        auto* previous = part<QToolButton>(page.get(), QStringLiteral("productPreviousPage"));
        QVERIFY(!previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        // Two clicks take the index from 0 to 2, the last page of 25 products, which holds only
        // five rows and turns the next button off.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(footer(page.get()), QStringLiteral("Showing 21 - 25 of 25 products"));
        QCOMPARE(numbers(page.get()), QList<int>({21, 22, 23, 24, 25}));
        QVERIFY(!next->isEnabled());
        // The label counts pages from 1, so index 2 reads "3".
        QCOMPARE(part<QLabel>(page.get(), QStringLiteral("productPageNumber"))->text(), QStringLiteral("3"));

        auto* search = part<QLineEdit>(page.get(), QStringLiteral("searchField"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("tea"));
        // Twelve teas fill two pages, so the wanted index 2 is past the end and the last page,
        // rows 11 and 12, is shown instead.
        QCOMPARE(footer(page.get()), QStringLiteral("Showing 11 - 12 of 12 products"));
        QCOMPARE(numbers(page.get()), QList<int>({11, 12}));
        // The clamp applies to what is shown and leaves the stored index alone. The label follows
        // the shown page, which is why it says 2 while the index is 2 as well and not 1.
        QCOMPARE(page->tableCard()->pageIndex(), 2);
        QCOMPARE(part<QLabel>(page.get(), QStringLiteral("productPageNumber"))->text(), QStringLiteral("2"));

        productsPageChoose(part<Dropdown>(page.get(), QStringLiteral("productRowsPerPage")), 1);
        QCOMPARE(page->tableCard()->pageSize(), 25);
        // A new page size must reset the index, since the old one pointed at a different set of
        // rows. Twelve rows fit one page of 25, so neither button has anywhere to go.
        QCOMPARE(page->tableCard()->pageIndex(), 0);
        QCOMPARE(footer(page.get()), QStringLiteral("Showing 1 - 12 of 12 products"));
        QVERIFY(!next->isEnabled());
        QVERIFY(!previous->isEnabled());
    }

    // Typed a key at a time and taken back, on the second page: the rows
    // shown at once, and the count once the whole list is in, are those of
    // a plain walk over the catalog.
    void typingShowsTheWalkedRowsAndCount()
    {
        test::CatalogTill till;
        till.stock(teaAndDal());
        auto page = openProducts(till);
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 25 products"));
        // Moves to index 1, which the comparisons below assume. Typing must not change it.
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productNextPage")), Qt::LeftButton);
        auto* search = part<QLineEdit>(page.get(), QStringLiteral("searchField"));
        search->setFocus();
        const QList<Product> catalog = shelfProducts(till);
        // Works out the expected page for one query without the page's own search: filter the full
        // catalog, then cut out page index 1 at ten rows. With fewer than 11 matches the slice
        // falls back to an earlier page, and the table has to do the same. A failed check leaves
        // only this lambda, so the loops go on to the next key.
        const auto step = [&](const QString& text) {
            const QList<Product> walked = filterProducts(catalog, ListFilter{}.withQuery(text));
            const PageSlice slice = pageSlice(int(walked.size()), 10, 1);
            QStringList expected;
            for (int i = slice.start; i < slice.end; ++i) {
                expected << walked[i].variantId;
            }
            QStringList shown;
            for (const ProductRow& r : page->tableCard()->shownRows()) {
                shown << r.product.variantId;
            }
            // Rows are compared without waiting, the footer with it: the visible rows have to be
            // right straight after the key, while the total may arrive later.
            QCOMPARE(shown, expected);
            POS_TRY_COMPARE(footer(page.get()), ProductsRules::footerText(slice.start, slice.end - slice.start, int(walked.size())));
        };
        // The query narrows with these three keys, among them a space in the middle, and is
        // checked after each one.
        for (const QChar c : QStringLiteral("a 1")) {
            QTest::keyClick(search, c.toLatin1());
            step(search->text());
        }
        // Taking keys back widens the result, so rows left out by the longer query have to return.
        // The last step runs with an empty query and expects the full catalog.
        while (!search->text().isEmpty()) {
            QTest::keyClick(search, Qt::Key_Backspace);
            step(search->text());
        }
        // The buttons of a row filled again add the row's product.
        QTest::keyClicks(search, QStringLiteral("dal"));
        // The wait makes sure p25 is on screen before its button is looked up. It is the last of
        // the 13 dals, so it shows only because the second page is still the chosen one.
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 11 - 13 of 13 products"));
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-p25")), Qt::LeftButton);
        const auto cart = till.container.read(cartControllerProvider);
        // Adding finishes after the click, so the quantity is polled. The total after it shows
        // that no other product was added along with p25.
        POS_TRY_COMPARE(productsPageQty(*cart, QStringLiteral("p25")), 1);
        QCOMPARE(cart->state().itemCount(), 1);
    }

    // A catalog too large to map and index on the screen's thread is
    // prepared on the interactive pool: with it held, the page has the
    // catalog and still waits; let go, it shows and searches the same.
    void aLargeCatalogIsPreparedOffTheScreensThread()
    {
        test::CatalogTill till;
        till.stockNumbered(2100);
        // The pool has to be held before the page opens, or the preparation could be over before
        // the test looks. The check after it makes sure the hold really took.
        test::HeldPool held(WorkPool::interactive());
        QVERIFY(held.held());
        auto page = openProducts(till);
        const auto entries = till.container.watch(catalogEntriesProvider);
        // Waits for the raw entries while the pool is still held. From here on, only the prepared
        // catalog can be what the page lacks.
        POS_TRY_VERIFY(entries->state().hasValue());
        // Gives the page the chance to react to the entries. Without it the next check could pass
        // just because their arrival had not been handled yet.
        QCoreApplication::processEvents();
        QCOMPARE_NE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 2100 products"));
        held.release();
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 2100 products"));
        const QList<Product> catalog = shelfProducts(till);
        QCOMPARE(catalog.size(), 2100);
        auto* search = part<QLineEdit>(page.get(), QStringLiteral("searchField"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("item 20"));
        const QList<Product> walked = filterProducts(catalog, ListFilter{}.withQuery(QStringLiteral("item 20")));
        // The expected text has a full first page, so the query must match at least ten products;
        // how many in total comes from the plain walk.
        POS_TRY_COMPARE(footer(page.get()), ProductsRules::footerText(0, 10, int(walked.size())));
        QCOMPARE(page->tableCard()->shownRows().first().product.variantId, walked.first().variantId);
    }

    // The page searches the catalog list billing holds and maps no list of
    // its own; its rows, counts and filters follow that list when the
    // stock changes.
    void rowsFollowTheSharedCatalog()
    {
        test::CatalogTill till;
        QList<test::ShelfRow> rows = teaAndDal();
        till.stock(rows);
        auto page = openProducts(till);
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 25 products"));
        QVERIFY(till.container.exists(catalogEntriesProvider));
        // Asks only whether the provider exists. The page must have got its rows without bringing
        // the mapped list into being.
        QVERIFY(!till.container.exists(catalogProvider));
        till.container.read(productFilterProvider)->setQuery(QStringLiteral("tea 01"));
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 1 of 1 products"));
        QAbstractItemModel* model = part<RecordTable>(page.get(), QStringLiteral("productTable"))->model();
        // Column 7 shows the stock and column 8 the status. The query leaves one product, so row 0
        // is p01.
        QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("50"));
        QCOMPARE(tile(page.get(), "overviewLowStock"), QStringLiteral("0"));

        // Row 0 of the list is p01, the product on screen. Going from 50 to 3 takes it below the
        // limit of 20, so stock cell, status and tile all have to change while the query stays as
        // it is.
        rows[0].stock = 3;
        till.stock(rows);
        POS_TRY_COMPARE(model->index(0, 7).data().toString(), QStringLiteral("3"));
        QCOMPARE(model->index(0, 8).data().toString(), QStringLiteral("Low Stock"));
        QCOMPARE(tile(page.get(), "overviewLowStock"), QStringLiteral("1"));
        QCOMPARE(page->tableCard()->shownRows().first().product.variantId, QStringLiteral("p01"));
        // The query is emptied before the status is set, so that the single row left is found by
        // its stock and not by its name.
        till.container.read(productFilterProvider)->setQuery(QString());
        till.container.read(productFilterProvider)->setStatus(StockStatus::lowStock);
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 1 of 1 products"));
        QCOMPARE(page->tableCard()->shownRows().first().product.variantId, QStringLiteral("p01"));
    }

    void anEmptyCatalogShowsNoProducts()
    {
        test::CatalogTill till;
        auto page = openProducts(till);
        // Waits for the index to be ready, so the zeros below describe an empty catalog and not
        // one that is still loading.
        POS_TRY_VERIFY(till.container.read(catalogIndexProvider)->state().hasValue());
        QCOMPARE(footer(page.get()), QStringLiteral("No products"));
        // With nothing to page through, the label still reads 1 and not 0.
        QCOMPARE(part<QLabel>(page.get(), QStringLiteral("productPageNumber"))->text(), QStringLiteral("1"));
        QVERIFY(!part<QToolButton>(page.get(), QStringLiteral("productNextPage"))->isEnabled());
        QVERIFY(!part<QToolButton>(page.get(), QStringLiteral("productPreviousPage"))->isEnabled());
        for (const char* name : {"overviewTotal", "overviewActive", "overviewInactive", "overviewLowStock"}) {
            QCOMPARE(tile(page.get(), name), QStringLiteral("0"));
        }
        QCOMPARE(part<CategoryBreakdownCard>(page.get(), QStringLiteral("categoryBreakdownCard"))->rowCount(), 0);
    }

    // 20, 1, 0 and -2 count as low, 21 does not; the pills follow the same
    // rule; the counts ignore the filter.
    void lowStockCountsWhatIsAtMostTwenty()
    {
        test::CatalogTill till;
        // Only the first product names a category; the other four share the default one, which is
        // why the breakdown card has two rows.
        till.stock({{QStringLiteral("a"), QStringLiteral("A 21"), 21, QStringLiteral("Dairy")},
            {QStringLiteral("b"), QStringLiteral("B 20"), 20}, {QStringLiteral("c"), QStringLiteral("C 1"), 1},
            {QStringLiteral("d"), QStringLiteral("D 0"), 0}, {QStringLiteral("e"), QStringLiteral("E -2"), -2}});
        auto page = openProducts(till);
        POS_TRY_COMPARE(tile(page.get(), "overviewTotal"), QStringLiteral("5"));
        QCOMPARE(tile(page.get(), "overviewActive"), QStringLiteral("5"));
        QCOMPARE(tile(page.get(), "overviewInactive"), QStringLiteral("0"));
        // The tile counts out-of-stock products as low too: B, C, D and E make 4. The status
        // column tells them apart, with 1 to 20 as low and 0 or less as out of stock.
        QCOMPARE(tile(page.get(), "overviewLowStock"), QStringLiteral("4"));
        POS_TRY_COMPARE(part<CategoryBreakdownCard>(page.get(), QStringLiteral("categoryBreakdownCard"))->rowCount(), 2);
        QAbstractItemModel* model = part<RecordTable>(page.get(), QStringLiteral("productTable"))->model();
        QStringList statuses;
        for (int r = 0; r < model->rowCount(); ++r) {
            statuses << model->index(r, 8).data().toString();
        }
        QCOMPARE(statuses, QStringList({"In Stock", "Low Stock", "Low Stock", "Out of Stock", "Out of Stock"}));

        // Only A, with 21 in stock, is left in the list. The tile stays at 4, as it is counted
        // over the full catalog.
        till.container.read(productFilterProvider)->setCategory(QStringLiteral("Dairy"));
        QCOMPARE(footer(page.get()), QStringLiteral("Showing 1 - 1 of 1 products"));
        QCOMPARE(tile(page.get(), "overviewLowStock"), QStringLiteral("4"));
        till.container.read(productFilterProvider)->clear();
    }

    // The first till has no print right and the second has it; the inner scope ends the first page
    // and till before the second begins.
    void printLabelOnlyWithTheRight()
    {
        {
            test::CatalogTill till;
            till.stockNumbered(2);
            auto page = openProducts(till);
            // Waits until the rows are filled. A missing print button means something only once
            // the add button of the same row is there.
            POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 2 of 2 products"));
            QVERIFY(page->findChild<QToolButton*>(QStringLiteral("productAddToBill-p01")));
            QVERIFY(!page->findChild<QToolButton*>(QStringLiteral("productPrintLabel-p01")));
        }
        test::CatalogTill till({QStringLiteral("barcodes:print")});
        till.stockNumbered(2);
        auto page = openProducts(till);
        POS_TRY_VERIFY(page->findChild<QToolButton*>(QStringLiteral("productPrintLabel-p02")));
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productPrintLabel-p02")), Qt::LeftButton);
        // One click does two things: it puts the product into the label cart and moves the route
        // to the labels page.
        QCOMPARE(till.container.read(labelCartProvider)->state().size(), 1);
        QCOMPARE(till.container.read(labelCartProvider)->state().at(0).variantId, QStringLiteral("p02"));
        QCOMPARE(till.container.read(appRouteProvider)->state(), AppRoute::labels);
    }

    // Added: the bar offers "Open Billing" and stays; a used-up item gives
    // its stock sentence and a vanished one its own, the bill unchanged.
    void addToBillTellsWhatHappened()
    {
        test::CatalogTill till;
        // One tea and no dal: the first tea can be added, a second is one too many, and the dal is
        // refused from the start.
        till.stock(
            {{QStringLiteral("tea"), QStringLiteral("Assam Tea"), 1}, {QStringLiteral("dal"), QStringLiteral("Toor Dal"), 0}});
        auto page = openProducts(till);
        POS_TRY_VERIFY(page->findChild<QToolButton*>(QStringLiteral("productAddToBill-tea")));
        const auto cart = till.container.read(cartControllerProvider);

        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-tea")), Qt::LeftButton);
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("Added Assam Tea to the bill"));
        QCOMPARE(cart->state().itemCount(), 1);
        // The search returns every bar under the page, so the last one is taken as the one for the
        // newest message.
        auto* bar = page->findChildren<MessageBar*>().last();
        QVERIFY(bar->hasAction());
        // Ten seconds would end a plain message, which is gone after three further down. A bar
        // with an action stays, so the cashier has time to press it.
        till.fx.clock.advanceSecs(10);
        QVERIFY(bar->isVisible());

        // The row itself adds too: now past the one in stock.
        auto* table = part<RecordTable>(page.get(), QStringLiteral("productTable"));
        const QRect nameCell = table->visualRect(table->model()->index(0, 2));
        // The bill already holds the only tea, so a second would make 2 of 1. The tap is refused
        // and the count stays at 1.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, nameCell.center());
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("Only 1 of Assam Tea in stock."));
        QCOMPARE(cart->state().itemCount(), 1);
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-dal")), Qt::LeftButton);
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("Toor Dal is out of stock."));
        auto* plain = page->findChildren<MessageBar*>().last();
        QVERIFY(!plain->hasAction());
        till.fx.clock.advanceSecs(3);
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QString());

        // No row can be tapped for a product that is not in the catalog, so the function behind
        // the buttons is called directly.
        const AddToBillOutcome gone = test::await(addProductToBill(cart, QStringLiteral("ghost")));
        QCOMPARE(gone.message, QStringLiteral("That product is no longer in the catalog."));
        QVERIFY(!gone.added);
        QCOMPARE(cart->state().itemCount(), 1);

        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-tea")), Qt::LeftButton);
        // Waits for this tap to be answered before the bill is emptied. If the bill were cleared
        // first, the tap still on its way could take the one tea, and the next tap would then be
        // refused.
        POS_TRY_VERIFY(!test::CatalogTill::shownMessage(page.get()).isEmpty());
        cart->clear();
        // With the bill empty the single tea is free again, so the same button now succeeds and
        // brings back the bar with its action.
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-tea")), Qt::LeftButton);
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("Added Assam Tea to the bill"));
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("messageBarAction")), Qt::LeftButton);
        QCOMPARE(till.container.read(appRouteProvider)->state(), AppRoute::billing);
    }

    // A tap adds once and takes the keys out of the search box; a scan
    // then adds the scanned product (not the tapped one again) or says it
    // knows none; a double-click adds one.
    void tapsScansAndDoubleClicksAddOnce()
    {
        test::CatalogTill till;
        // Scans are told from typing by time, so the keyboard runs on the test clock that typeScan
        // is also given.
        test::useScanKeyboard(till.container, till.fx.clock);
        till.stock({{QStringLiteral("tea"), QStringLiteral("Assam Tea"), 50}, {QStringLiteral("dal"), QStringLiteral("Toor Dal"), 50}});
        auto page = openProducts(till);
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 2 of 2 products"));
        auto* table = part<RecordTable>(page.get(), QStringLiteral("productTable"));
        const auto cart = till.container.read(cartControllerProvider);
        // Starts with the keys in the search box, so the tap has a focus to take away.
        part<QLineEdit>(page.get(), QStringLiteral("searchField"))->setFocus();

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, productRowPoint(table, 0));
        POS_TRY_COMPARE(productsPageQty(*cart, QStringLiteral("tea")), 1);
        QVERIFY(!table->hasFocus());
        QVERIFY(!ScanListener::typing());
        // Some widget must still hold the focus, because the scan below is typed into whichever
        // one does.
        QVERIFY(QApplication::focusWidget());
        test::typeScan(QApplication::focusWidget(), till.fx.clock, QStringLiteral("890dal"));
        POS_TRY_COMPARE(productsPageQty(*cart, QStringLiteral("dal")), 1);
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("Added Toor Dal to the bill"));
        // The scan must not act on the row tapped before it: tea stays at 1 while dal is added.
        QCOMPARE(productsPageQty(*cart, QStringLiteral("tea")), 1);

        const QPoint dal = productRowPoint(table, 1);
        // Sends the events of a real double-click one by one: press, release, double-click,
        // release. The first release and the double-click could each count as a tap, but dal may
        // only go from 1 to 2.
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, dal);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, dal);
        QMouseEvent twice(QEvent::MouseButtonDblClick, dal, table->viewport()->mapToGlobal(dal), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &twice);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, dal);
        POS_TRY_COMPARE(productsPageQty(*cart, QStringLiteral("dal")), 2);

        // Puts a second between this scan and the last on the test clock, so their keys are not
        // taken as one code.
        till.fx.clock.advanceSecs(1);
        test::typeScan(QApplication::focusWidget(), till.fx.clock, QStringLiteral("4711000"));
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("No product matches \"4711000\"."));
        // One tea and two dals. The total also shows that the unknown code added nothing and that
        // no late second add came from the double-click.
        QCOMPARE(cart->state().itemCount(), 3);
    }

    // A second product tapped while the first is being added is added too,
    // after it.
    void aQuickSecondTapIsAddedInTurn()
    {
        test::CatalogTill till;
        till.stock({{QStringLiteral("tea"), QStringLiteral("Assam Tea"), 50}, {QStringLiteral("dal"), QStringLiteral("Toor Dal"), 50}});
        auto page = openProducts(till);
        POS_TRY_VERIFY(page->findChild<QToolButton*>(QStringLiteral("productAddToBill-dal")));
        const auto cart = till.container.read(cartControllerProvider);
        // The database is held, so both taps are still on their way however
        // quickly or slowly the machine runs.
        auto busy = std::make_unique<test::BusyWorker>(*till.container.read(dbProvider));
        // If the database were not held, the first add could finish before the second tap and the
        // count of 0 below would depend on luck.
        QVERIFY(busy->held());
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-tea")), Qt::LeftButton);
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("productAddToBill-dal")), Qt::LeftButton);
        QCOMPARE(cart->state().itemCount(), 0); // both still on their way
        // Lets the database go. Both adds now run, and the cart lines have to stand in the order
        // of the taps.
        busy.reset();
        POS_TRY_COMPARE(cart->state().itemCount(), 2);
        QCOMPARE(cart->state().items[0].variantId, QStringLiteral("tea"));
        QCOMPARE(cart->state().items[1].variantId, QStringLiteral("dal"));
        POS_TRY_COMPARE(test::CatalogTill::shownMessage(page.get()), QStringLiteral("Added Toor Dal to the bill"));
    }

    // The filter outlives the page: the list and the category box come
    // back filtered, the search box empty until the query changes.
    void comingBackKeepsTheFilter()
    {
        test::CatalogTill till;
        till.stock(teaAndDal()
            + QList<test::ShelfRow>{{QStringLiteral("x"), QStringLiteral("Tea Masala"), 5, QStringLiteral("Spices")}});
        {
            auto page = openProducts(till);
            POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 26 products"));
            auto* search = part<QLineEdit>(page.get(), QStringLiteral("searchField"));
            search->setFocus();
            QTest::keyClicks(search, QStringLiteral("tea"));
            // Thirteen products match "tea", Tea Masala among them; the category brings that down
            // to one.
            productsPageChoose(part<Dropdown>(page.get(), QStringLiteral("filterBarCategory")), 2); // "Spices"
            QCOMPARE(footer(page.get()), QStringLiteral("Showing 1 - 1 of 1 products"));
        }
        // The first page is gone but the till is the same, so this one starts from the filter left
        // in the container.
        auto page = openProducts(till);
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 1 of 1 products"));
        QCOMPARE(part<FilterBox>(page.get(), QStringLiteral("filterBarCategory"))->value(), std::optional<QString>("Spices"));
        auto* search = part<QLineEdit>(page.get(), QStringLiteral("searchField"));
        QCOMPARE(search->text(), QString());

        // "Clear Filters" empties all three at once.
        till.container.read(productFilterProvider)->setQuery(QStringLiteral("masala"));
        // A query set from outside the page is written into the search box, though the box started
        // out empty.
        QCOMPARE(search->text(), QStringLiteral("masala"));
        QTest::mouseClick(part<QWidget>(page.get(), QStringLiteral("filterBarClear")), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(part<FilterBox>(page.get(), QStringLiteral("filterBarCategory"))->value(), std::nullopt);
        // The count past the first page comes from the worker.
        POS_TRY_COMPARE(footer(page.get()), QStringLiteral("Showing 1 - 10 of 26 products"));
    }

    void bothLayouts()
    {
        test::CatalogTill till;
        // 1280 by 720 meets both limits for side by side; 1024 by 600 falls short of both.
        auto page = openProducts(till, {1280, 720});
        QVERIFY(page->isSideBySide());
        page->resize(1024, 600);
        POS_TRY_VERIFY(!page->isSideBySide());
        // Stacked cards keep heights of their own and do not share out the 600 pixels of the
        // window.
        QCOMPARE(page->tableCard()->height(), 560);
        QCOMPARE(part<QWidget>(page.get(), QStringLiteral("productOverviewCard"))->height(), 280);
        QCOMPARE(part<QWidget>(page.get(), QStringLiteral("categoryBreakdownCard"))->height(), 340);
    }
};

// The test class is declared in a source file, so its moc output is included here; without it the
// Q_OBJECT parts would not link.
POS_TEST_MAIN(ProductsPageTest)
#include "products_page_test.moc"
