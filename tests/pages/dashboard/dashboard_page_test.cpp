/*
 * Opens the dashboard through its route on a till with a fake backend and checks what the widgets
 * show. Tests force an answer where they need one, open the page at a chosen size, and wait until
 * the stacked widget shows the figures or the error. The sync card's status tells whether the
 * figures are the server's or the till's own, since both fill the same layout. Other tests cover
 * the catalog count, the change between wide and narrow layout, and the room for bill and product
 * names. The page reads from the till's container, so it must be destroyed before the till.
 */
#include "features/catalog/catalog_providers.h"
#include "pages/dashboard/dashboard_page.h"
#include "pages/dashboard/sync_insight.h"
#include "shell/route_pages.h"
#include "utils/json.h"
#include "widgets/cards/insight_card.h"
#include "widgets/cards/line_chart_card.h"
#include "widgets/cards/stat_card.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"
#include "widgets/list/data_table_card.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include "support/test_main.h"
#include "support/till_fixture.h"

using namespace pos;
using pos::test::await;
using pos::test::part;

namespace {

// An answer of the server for today with one unpaid bill of today.
Json answerForToday()
{
    // All dates are derived from the current day, because the page compares the answer with today
    // and fixed dates would go stale.
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    Json daily = Json::array();
    // Runs from 29 days ago down to today, so the 30 points stand oldest first. Sales shrink by
    // 1000 a day and end at 0.
    for (int n = 29; n >= 0; --n) {
        daily.push_back(
            {{"date", QDate::currentDate().addDays(-n).toString(Qt::ISODate).toStdString()}, {"sales_minor", 1000 * n}});
    }
    // The figures are picked for the texts they lead to: 123400 against 100000 is up 23.4%, 12
    // orders against 15 is -3, and 4 customers on both days is no change. The null payment makes
    // the bill unpaid. The month's date is today's year and month with the day set to 01.
    return Json{{"today", {{"sales_minor", 123400}, {"orders", 12}, {"customers", 4}}},
        {"yesterday", {{"sales_minor", 100000}, {"orders", 15}, {"customers", 4}}}, {"date", today},
        {"inventory_value_minor", 2450000}, {"low_stock_items", 7}, {"pending_returns", 2}, {"daily", daily},
        {"weekly", Json::array()}, {"monthly", Json::array({{{"date", today.substr(0, 8) + "01"}, {"sales_minor", 9000}}})},
        {"payment_methods_today", Json::array({{{"method", "cash"}, {"amount_minor", 100000}}})},
        {"recent_bills",
            Json::array({{{"number", "B-1"}, {"placed_at", today + "T10:00:00"}, {"customer", "Meena"}, {"items", 1},
                {"total_minor", 30000}, {"payment", nullptr}}})},
        {"top_products", Json::array({{{"variant_id", "tea"}, {"name", "Tea"}, {"quantity", 3}, {"sales_minor", 5000}}})},
        {"top_products_days", 30}};
}

// Collects the text of labels at any depth, hidden ones too. Callers only ask whether a text is
// contained, so order and repeats do not matter.
QStringList texts(QWidget* root)
{
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        out << l->text();
    }
    for (FitLabel* l : root->findChildren<FitLabel*>()) {
        out << l->text();
    }
    return out;
}

} // namespace

class DashboardPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> till;
    std::unique_ptr<QWidget> page;

    // Replaces the page but keeps the till's container, so answers and catalog rows set up
    // beforehand are there when it loads.
    void open(int width = 1280, int height = 720)
    {
        page.reset(makeRoutePage(AppRoute::dashboard, till->container));
        page->resize(width, height);
        page->show();
    }
    QStackedWidget* stack() { return page->findChild<QStackedWidget*>(); }
    // Searches the stack's current page only. A trend chart on a page of the stack that is not
    // showing does not count.
    bool showsFigures() { return stack()->currentWidget()->findChild<QWidget*>(QStringLiteral("dashboardTrend")) != nullptr; }
    SyncInsight* syncCard() { return part<SyncInsight>(page.get(), QStringLiteral("dashboardSyncInsight")); }
    QList<StatCard*> statCards() { return page->findChildren<StatCard*>(QStringLiteral("dashboardStatCard")); }
    // How many rows the statistic cards stand in.
    int statRows()
    {
        // Cards in one row share a top edge, so the number of different tops is the number of
        // rows. Positions are mapped to the page, which makes them comparable even if the cards
        // have different parents.
        QSet<int> tops;
        for (StatCard* c : statCards()) {
            tops.insert(c->mapTo(page.get(), QPoint()).y());
        }
        return int(tops.size());
    }

private slots:
    void init()
    {
        till = std::make_unique<test::TillFixture>();
        till->fx.signIn();
    }
    void cleanup()
    {
        // The page was built on the till's container and has to go before it.
        page.reset();
        till.reset();
    }

    void theDashboardRouteShowsThePage()
    {
        open();
        QVERIFY(qobject_cast<DashboardPage*>(page.get()));
    }

    void showsTheServersFigures()
    {
        till->fx.backend.forceAnswer("GET", "/terminal/dashboard", 200, answerForToday());
        open();
        POS_TRY_VERIFY(showsFigures());
        auto* dashboard = qobject_cast<DashboardPage*>(page.get());
        // The default width of 1280 is enough for the wide layout.
        QVERIFY(dashboard->isWideLayout());
        const QList<StatCard*> cards = statCards();
        QCOMPARE(cards.size(), 6);
        const QStringList shown = texts(page.get());
        for (const char* expected : {"Today's Sales", "₹1,234.00", "+23%", "vs yesterday", "-3", "Same as yesterday",
                 "Inventory Value", "as on today", "View returns", "View products", "Recent Bills", "Unpaid",
                 "Top Selling Products (30 days)", "Meena", "10:00 AM"}) {
            // Passing the expected text as the message makes a failure name the one that is
            // missing.
            QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
        }
        QCOMPARE(syncCard()->view().status, QStringLiteral("Online"));
        // The whole of it fits the window: the sync card ends inside it.
        QWidget* sync = syncCard();
        // Maps the card's bottom edge into page coordinates. The wide layout has to fit a height
        // of 720 without cutting this card off.
        QVERIFY(sync->mapTo(page.get(), QPoint(0, sync->height())).y() <= page->height());
    }

    void refusedOrFailingServerShowsTheTillsFigures_data()
    {
        QTest::addColumn<int>("status");
        // A refusal and a server error must end the same way, with the till's own figures on show
        // and not an error text.
        QTest::newRow("403") << 403;
        QTest::newRow("500") << 500;
    }
    void refusedOrFailingServerShowsTheTillsFigures()
    {
        QFETCH(int, status);
        till->fx.backend.forceAnswer("GET", "/terminal/dashboard", status, Json{{"message", "No."}}, -1);
        open();
        POS_TRY_VERIFY(showsFigures());
        // The backend did answer, yet the card says Offline, because the figures shown are not the
        // server's.
        QCOMPARE(syncCard()->view().status, QStringLiteral("Offline"));
        QVERIFY(texts(page.get()).contains(QStringLiteral("Top Selling Products (30 days)")));
    }

    void aMalformedFirstAnswerSaysSo()
    {
        Json answer = answerForToday();
        // A 200 answer without its date cannot be read. Unlike a 403 or 500, it leads to the error
        // text and not to the till's figures.
        answer.erase("date");
        till->fx.backend.forceAnswer("GET", "/terminal/dashboard", 200, answer, -1);
        open();
        QLabel* error = part<QLabel>(page.get(), QStringLiteral("dashboardError"));
        // The cast gives both sides the same pointer type, which the comparison needs.
        POS_TRY_COMPARE(stack()->currentWidget(), static_cast<QWidget*>(error));
        QCOMPARE(error->text(), QStringLiteral("Could not load the dashboard."));
    }

    void theFakeBackendsOwnAnswerReads()
    {
        open();
        POS_TRY_VERIFY(showsFigures());
        // The till's own figures would also have passed the check before this one. Only the status
        // proves that the fake's answer was read and used.
        QCOMPARE(syncCard()->view().status, QStringLiteral("Online"));
    }

    // The sync card counts the catalog without holding the list: the
    // products page's mapped list is never made, and a new catalog is
    // counted again.
    void theSyncCardCountsTheCatalogWithoutTheList()
    {
        const std::shared_ptr<AppDb> db = till->container.read(dbProvider);
        // Stored before the page opens, so the first count can already be 2.
        await(db->replaceCatalog({test::shop::item(QStringLiteral("tea"), QStringLiteral("Tea"), 5000),
                                      test::shop::item(QStringLiteral("rice"), QStringLiteral("Rice"), 9000)},
            1));
        open();
        POS_TRY_COMPARE(syncCard()->view().products, QStringLiteral("2 in the catalog"));
        // replaceCatalog() takes the full list, so tea and rice are given again next to the new
        // item. The open page has to follow from 2 to 3 by itself.
        await(db->replaceCatalog({test::shop::item(QStringLiteral("tea"), QStringLiteral("Tea"), 5000),
                                      test::shop::item(QStringLiteral("rice"), QStringLiteral("Rice"), 9000),
                                      test::shop::item(QStringLiteral("dal"), QStringLiteral("Dal"), 12000)},
            2));
        POS_TRY_COMPARE(syncCard()->view().products, QStringLiteral("3 in the catalog"));
        QVERIFY(!till->container.exists(catalogProvider));
        page.reset();
        // With the page gone nobody watches the count, so its provider must go too. The test
        // waits, as this need not happen at once.
        POS_TRY_VERIFY(!till->container.exists(catalogSizeProvider));
    }

    void narrowPagesScrollOneColumn()
    {
        till->fx.backend.forceAnswer("GET", "/terminal/dashboard", 200, answerForToday(), -1);
        open(800, 600);
        POS_TRY_VERIFY(showsFigures());
        auto* dashboard = qobject_cast<DashboardPage*>(page.get());
        QVERIFY(!dashboard->isWideLayout());
        QVERIFY(part<QWidget>(page.get(), QStringLiteral("dashboardScroll")));
        // Three to a row, two rows.
        POS_TRY_COMPARE(statRows(), 2);
        // In the scrolling layout the heights are fixed, 118 for a statistic card and 340 for the
        // trend, instead of being shared out from the window.
        QCOMPARE(statCards()[0]->height(), 118);
        QCOMPARE(part<QWidget>(page.get(), QStringLiteral("dashboardTrend"))->height(), 340);

        // At 690 only two cards fit in a row, so the six stand in three rows. The count after it
        // makes sure that the new arrangement neither drops nor doubles cards.
        page->resize(690, 600);
        POS_TRY_COMPARE(statRows(), 3);
        QCOMPARE(statCards().size(), 6);

        // Wide again, the chosen range of the trend stays.
        auto* trend = part<LineChartCard>(page.get(), QStringLiteral("dashboardTrend"));
        page->resize(1366, 768);
        POS_TRY_VERIFY(dashboard->isWideLayout());
        // Compares pointers: the same chart widget must move between the layouts. A newly built
        // one would start again with its default range.
        QCOMPARE(part<LineChartCard>(page.get(), QStringLiteral("dashboardTrend")), trend);
    }

    // On a full HD window (the page beside the sidebar, below the top bar)
    // the recent bills stand whole in their card, no sideways scrolling.
    void recentBillsFitAFullHdWindow()
    {
        Json answer = answerForToday();
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        answer["recent_bills"] = Json::array();
        // Longer bill numbers and customer names and larger totals than in the standard answer
        // make the table's columns need more width.
        for (const auto& [number, customer, total, method] :
            std::vector<std::tuple<const char*, const char*, long long, const char*>>{
                {"TORV-000128", "Lakshmi Hotel", 1125000, "upi"}, {"TORV-000127", "Walk-in", 184250, "card"},
                {"TORV-000126", "Arjun Nair", 64500, "cash"}, {"TORV-000125", "Kiran Desai", 35000, "split"}}) {
            answer["recent_bills"].push_back({{"number", number}, {"placed_at", today + "T10:00:00"}, {"customer", customer},
                {"items", 12}, {"total_minor", total}, {"payment", method}});
        }
        till->fx.backend.forceAnswer("GET", "/terminal/dashboard", 200, answer, -1);
        // A full HD screen is 1920 by 1080; this is what is left for the page itself.
        open(1688, 1012);
        POS_TRY_VERIFY(showsFigures());
        auto* bills = part<DataTableCard>(page.get(), QStringLiteral("dashboardRecentBills"));
        POS_TRY_VERIFY(bills->isVisible());
        QVERIFY(!bills->scrollArea()->horizontalScrollBar()->isVisible());
        // The top products' names have room, not squeezed to nothing.
        ElidedLabel* name = nullptr;
        // Looks for the label by its full text, since the displayed text could be shortened and
        // would then not match.
        for (ElidedLabel* l : part<DataTableCard>(page.get(), QStringLiteral("dashboardTopProducts"))->findChildren<ElidedLabel*>()) {
            if (l->fullText() == QStringLiteral("Tea")) {
                name = l;
            }
        }
        // Stops here if no such label was found, before the pointer is used.
        QVERIFY(name);
        // The label must be at least as wide as its text in its own font, so the name can be drawn
        // without being cut.
        QVERIFY(name->width() >= name->fontMetrics().horizontalAdvance(QStringLiteral("Tea")));
        QVERIFY(!name->isElided());
    }
};

POS_TEST_MAIN(DashboardPageTest)
#include "dashboard_page_test.moc"
