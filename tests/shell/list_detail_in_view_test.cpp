/*
 * Opens list-and-detail pages on their own, at the size the shell would leave them, taps the
 * second record and waits until the top of its detail can be seen. Sales and returns go into the
 * fake backend before the cashier signs in and the page is built, so they are there when the page
 * first asks. The wide window expects list and detail side by side; the narrower one expects them
 * stacked, where the detail must still come into view after the tap.
 */
#include "features/navigation/app_route.h"
#include "shell/route_pages.h"
#include "shell/sidebar.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "widgets/page/wide_or_stacked.h"

#include <QAbstractItemView>
#include <QtTest>
#include <algorithm>

using namespace pos;

namespace {

// The page's area in the shell: the sidebar beside it, the top bar above.
QSize pageAreaOf(QSize window) { return {window.width() - Sidebar::kWidth, window.height() - 68}; }

Json listedReturn(const std::string& id)
{
    return Json{{"id", id}, {"return_number", "RET-" + id}, {"kind", "return"}, {"status", "completed"}, {"source", "pos"},
        {"reason_code", "damaged"}, {"refund_mode", "cash"}, {"refund_minor", 500},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}, {"bill_number", "B-" + id},
        {"order_placed_at", "2026-01-01T10:00:00Z"}, {"terminal_id", fakebackend::FakeBackend::kTerminalId},
        {"items", Json::array({{{"name", "Tea"}, {"quantity", 1}, {"amount_minor", 500}}})}};
}

// Fills both the map keyed by event and the list that keeps the sequence of events. The amounts
// agree: one line of 1 x 5000, 5000 paid in cash, a total of 5000.
void listedSale(fakebackend::BackendState& s, const std::string& event, const std::string& number)
{
    fakebackend::AcceptedSale sale;
    sale.orderId = "ord_" + event;
    sale.orderNumber = number;
    sale.terminalId = fakebackend::FakeBackend::kTerminalId;
    sale.payload
        = Json{{"invoice_number", number}, {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
            {"items",
                Json::array({{{"variant_id", "v1"}, {"sku", "S1"}, {"quantity", 1}, {"unit_price_minor", 5000},
                    {"line_total_minor", 5000}}})},
            {"payments", Json::array({{{"method", "cash"}, {"amount_minor", 5000}}})},
            {"totals", {{"subtotal_minor", 5000}, {"discount_minor", 0}, {"tax_minor", 0}, {"total_minor", 5000}}}};
    s.acceptedSales[event] = sale;
    s.acceptedOrder.push_back(event);
}

// The list of the page once it has at least two rows.
QAbstractItemView* listedRows(QWidget* page)
{
    // Two rows are asked for because the test clicks row 1, the second. The result is null while
    // the rows are still loading, so the caller has to poll.
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (view->isVisibleTo(page) && view->model() && view->model()->rowCount() >= 2) {
            return view;
        }
    }
    return nullptr;
}

// The detail's top (its title and first lines) within the page's viewport.
bool detailInView(WideOrStacked* body)
{
    QWidget* detail = body->second();
    if (!detail || !detail->isVisible()) {
        return false;
    }
    const QRect at(detail->mapTo(body->viewport(), QPoint(0, 0)), detail->size());
    // The full width must fit, but at most 160 px of the height: of a 900 px detail only the top
    // 160 count, while one of 100 px must fit whole.
    return body->viewport()->rect().contains(QRect(at.topLeft(), QSize(at.width(), std::min(at.height(), 160))));
}

} // namespace

// On the commonest till screen a record tapped in a list-and-detail page
// shows its detail beside the list.
class ListDetailInViewTest : public QObject {
    Q_OBJECT

private slots:
    void tappedRecordShowsItsDetail_data()
    {
        QTest::addColumn<AppRoute>("route");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("sideBySide");
        const std::initializer_list<std::pair<const char*, AppRoute>> routes{{"sales", AppRoute::sales},
            {"purchases", AppRoute::purchases}, {"sales orders", AppRoute::salesOrders}, {"customers", AppRoute::customers},
            {"returns", AppRoute::returns}};
        for (const auto& [name, route] : routes) {
            QTest::newRow(qPrintable(QStringLiteral("%1 at 1366x768").arg(QLatin1String(name))))
                << route << QSize(1366, 768) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 at 1280x720").arg(QLatin1String(name))))
                << route << QSize(1280, 720) << false;
        }
    }
    void tappedRecordShowsItsDetail()
    {
        QFETCH(AppRoute, route);
        QFETCH(QSize, window);
        QFETCH(bool, sideBySide);
        test::TillFixture till;
        till.fx.signIn();
        // Only returns and sales are added here; the purchases, sales orders and customers pages
        // must get their two rows from what the fixture already holds.
        till.fx.backend.update([](fakebackend::BackendState& s) {
            s.bookedReturns = {listedReturn("r1"), listedReturn("r2"), listedReturn("r3")};
            listedSale(s, "e1", "BLR01-T1-000101");
            listedSale(s, "e2", "BLR01-T1-000102");
            listedSale(s, "e3", "BLR01-T1-000103");
        });
        QVERIFY(std::holds_alternative<LoginOk>(
            till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"),
                {QStringLiteral("orders:return"), QStringLiteral("procurement:view"), QStringLiteral("suppliers:view"),
                    QStringLiteral("wholesale:view"), QStringLiteral("wholesale:create"), QStringLiteral("wholesale:approve"),
                    QStringLiteral("wholesale:dispatch"), QStringLiteral("wholesale:cancel")}))));
        // Declared after till, so the page is destroyed before the container it was made with.
        std::unique_ptr<QWidget> page(makeRoutePage(route, till.container));
        page->resize(pageAreaOf(window));
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        auto* body = page->findChild<WideOrStacked*>();
        QVERIFY(body);
        QAbstractItemView* list = nullptr;
        POS_TRY_VERIFY((list = listedRows(page.get())));
        // The layout is checked before the click, so a wrong arrangement fails here and is not
        // mistaken for a detail that stayed out of view.
        QCOMPARE(body->isSideBySide(), sideBySide);

        // The row's first shown cell: a narrow table hides some columns.
        QRect cell;
        // A hidden column has an empty rectangle, so the loop moves on: with column 0 hidden and
        // column 1 shown, the click lands in column 1 of the second row.
        for (int c = 0; c < list->model()->columnCount() && cell.isEmpty(); ++c) {
            cell = list->visualRect(list->model()->index(1, c));
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        POS_TRY_VERIFY(detailInView(body));
    }
};

POS_TEST_MAIN(ListDetailInViewTest)
#include "list_detail_in_view_test.moc"
