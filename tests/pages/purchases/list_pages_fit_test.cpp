// The sales, purchases and customers pages in the page area a maximised
// window leaves beside the sidebar and under the top bar: each list shows
// its shown columns without a sideways scroll, every column head whole, and
// every line of the detail beside it whole and inside the card.

#include "features/navigation/app_route.h"
#include "shell/route_pages.h"
#include "shell/sidebar.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"
#include "widgets/list/record_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "purchase_till.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// The top bar over the page.
constexpr int kFitTopBar = 68;

void fitPagesSale(test::TillFixture& till, const std::string& event, const std::string& number, long long total)
{
    till.fx.backend.update([=](fakebackend::BackendState& s) {
        fakebackend::AcceptedSale sale;
        sale.orderId = "ord_" + event;
        sale.orderNumber = number;
        sale.terminalId = fakebackend::FakeBackend::kTerminalId;
        sale.payload = Json{{"invoice_number", number},
            {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
            {"items",
                Json::array({{{"variant_id", "var_atta_5kg"}, {"sku", "ATTA-5"}, {"name", "Aashirvaad Atta 5 kg"},
                    {"quantity", 2}, {"unit_price_minor", total / 2}, {"line_total_minor", total}}})},
            {"payments", Json::array({{{"method", "upi"}, {"amount_minor", total}, {"reference", "UPI-88213"}}})},
            {"totals", {{"subtotal_minor", total}, {"discount_minor", 0}, {"tax_minor", 0}, {"total_minor", total}}}};
        s.acceptedSales[event] = sale;
        s.acceptedOrder.push_back(event);
    });
}

// The part of `w` the scroll area's viewport shows, in the viewport.
QRect inViewport(QWidget* w, QScrollArea* scroll)
{
    return QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
}

} // namespace

class ListPagesFitTest : public QObject {
    Q_OBJECT

private slots:
    void listAndDetailShowWhole_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QSize>("window");
        const QList<QSize> windows{// a maximised window above a taskbar, the whole screen
            QSize(1366, 705), QSize(1366, 768), QSize(1920, 1017), QSize(1920, 1080)};
        for (const QSize& w : windows) {
            const QByteArray size = QByteArray::number(w.width()) + "x" + QByteArray::number(w.height());
            QTest::newRow(("sales " + size).constData()) << int(AppRoute::sales) << "salesTable" << "salesDetailCard" << w;
            QTest::newRow(("purchases " + size).constData()) << int(AppRoute::purchases) << "purchasesTable" << "purchaseDetailCard" << w;
            QTest::newRow(("customers " + size).constData()) << int(AppRoute::customers) << "customersTable" << "customerDetailCard" << w;
        }
    }
    void listAndDetailShowWhole()
    {
        QFETCH(int, route);
        QFETCH(QString, table);
        QFETCH(QString, detail);
        QFETCH(QSize, window);
        test::PurchaseTill till({"procurement:approve", "procurement:create", "procurement:receive", "procurement:pay"});
        fitPagesSale(till, "e1", "BLR01-T1-000101", 53000);
        fitPagesSale(till, "e2", "BLR01-T1-000102", 1299900);
        std::unique_ptr<QWidget> page(makeRoutePage(AppRoute(route), till.container));
        page->setParent(&till.window);
        const QSize area(window.width() - Sidebar::kWidth, window.height() - kFitTopBar);
        till.window.resize(area);
        page->resize(area);
        page->show();

        RecordTable* list = nullptr;
        POS_TRY_VERIFY((list = page->findChild<RecordTable*>(table)) && list->model()->rowCount() > 0);
        QWidget* card = nullptr;
        POS_TRY_VERIFY((card = page->findChild<QWidget*>(detail)) && card->isVisible());
        // Side by side or stacked, whichever the room gives: either way the
        // list and the detail show whole.
        QCoreApplication::processEvents();

        POS_TRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
        QHeaderView* head = list->horizontalHeader();
        for (int c = 0; c < head->count(); ++c) {
            if (head->isSectionHidden(c)) {
                continue;
            }
            const QString text = list->model()->headerData(c, Qt::Horizontal).toString();
            // The head's own padding is 12 px before the text and 8 after.
            const QFontMetrics heads(AppTextStyles::label().withSize(13).font(head->font()));
            const int needs = heads.horizontalAdvance(text) + 20;
            QVERIFY2(needs <= head->sectionSize(c),
                qPrintable(QStringLiteral("head \"%1\" needs %2, has %3").arg(text).arg(needs).arg(head->sectionSize(c))));
        }

        auto* scroll = card->findChild<QScrollArea*>();
        QVERIFY(scroll);
        const QRect shown = scroll->viewport()->rect();
        for (QLabel* label : card->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(card) || label->text().isEmpty()) {
                continue;
            }
            const QString what = QStringLiteral("\"%1\" (%2)").arg(label->text(), label->objectName());
            const QRect at = inViewport(label, scroll);
            QVERIFY2(at.left() >= shown.left() && at.right() <= shown.right(), qPrintable(what + " runs past the card"));
            if (auto* elided = qobject_cast<ElidedLabel*>(label)) {
                QVERIFY2(!elided->isElided(), qPrintable(what + " is cut"));
            } else if (label->wordWrap()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(what + " is cut below"));
            } else {
                QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(what + " is cut"));
            }
        }
    }
};

POS_TEST_MAIN(ListPagesFitTest)

#include "list_pages_fit_test.moc"
