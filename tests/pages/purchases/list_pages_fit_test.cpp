// The sales, purchases and customers pages in the page area a maximised
// window leaves beside the sidebar and under the top bar: each list shows
// its shown columns without a sideways scroll, every column head and every
// value whole (on two lines at most), and every line of the detail beside
// it whole and inside the card.

#include "features/navigation/app_route.h"
#include "pages/customers/customer_table.h"
#include "shell/route_pages.h"
#include "shell/sidebar.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/elided_label.h"
#include "widgets/list/record_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <optional>

#include "purchase_till.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// The top bar over the page.
constexpr int kFitTopBar = 68;

void fitPagesSale(test::TillFixture& till, const std::string& event, const std::string& number, long long total,
    const std::string& customer = {})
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
        if (!customer.empty()) {
            sale.payload["customer"] = Json{{"name", customer}, {"phone", "+919845098450"}};
        }
        s.acceptedSales[event] = sale;
        s.acceptedOrder.push_back(event);
    });
}

// Names as long as a shop's records hold them.
void fitPagesLongNames(test::TillFixture& till)
{
    till.fx.backend.update([](fakebackend::BackendState& s) {
        for (Json& p : s.purchases) {
            if (p.value("id", "") == "po_demo_1") {
                p["supplier_name"] = "Sri Balaji Traders & Distributors";
            }
        }
        Json regular = s.customers.at(1);
        regular["id"] = "cus_long";
        regular["name"] = "Venkata Lakshmi Narayanan";
        regular["segment"] = "vip";
        s.customers.push_back(regular);
    });
}

// How a list paints a cell's value: the font, the room across, and the
// lines it may wrap onto (a pill takes one).
struct FitCellLook {
    QFont font;
    int room = 0;
    int lines = 1;
};

// The shared cells (sales): 13 px, 12 of padding both sides. The
// back-office cells (purchases, customers): 14 px, 12 before and 8 after.
std::optional<FitCellLook> fitCellLook(const QString& table, int column, int width, int lines, const QFont& base)
{
    const auto font = [&base](int size, bool strong) {
        return (strong ? AppTextStyles::bodyStrong() : AppTextStyles::body()).withSize(size).font(base);
    };
    const QFont pillFont = TextStyle{Qt::black, 12, 500}.font(base);
    if (table == QLatin1String("salesTable")) {
        const int room = width - 24;
        switch (column) {
        case 1: // the order's number, its channel under it
        case 5: // the total
            return FitCellLook{font(13, true), room};
        case 6:
        case 7:
            return FitCellLook{pillFont, room - 20};
        default:
            return FitCellLook{font(13, false), room, lines};
        }
    }
    const int room = width - 20;
    if (table == QLatin1String("purchasesTable")) {
        switch (column) {
        case 0: // the position
        case 7: // the row menu
            return std::nullopt;
        case 1:
        case 4:
            return FitCellLook{font(14, true), room};
        case 5:
        case 6:
            return FitCellLook{pillFont, room - 22};
        default:
            return FitCellLook{font(14, false), room, lines};
        }
    }
    switch (column) {
    case 0:
    case 7:
        return std::nullopt;
    case 1: // the name beside the 44 px avatar, 12 apart
        return FitCellLook{font(14, true), room - 56, lines};
    default:
        return FitCellLook{font(14, false), room, lines};
    }
}

// Whether `text` shows whole: on one line, or wrapped at its spaces onto
// the lines its column allows and its row holds.
bool fitsCell(const QString& text, const FitCellLook& look, int rowHeight)
{
    const QFontMetrics fm(look.font);
    if (fm.horizontalAdvance(text) <= look.room) {
        return true;
    }
    const int lines = qMin(look.lines, rowHeight / fm.height());
    const auto wrapped = [&](const QString& t) { return fm.boundingRect(QRect(0, 0, look.room, 10000), Qt::TextWordWrap, t); };
    const QRect whole = wrapped(text);
    return lines > 1 && whole.width() <= look.room && whole.height() <= lines * wrapped(QStringLiteral("X")).height();
}

// The text a cell shows: amounts in paise are written out.
QString fitCellText(const QModelIndex& index)
{
    const QVariant value = index.data();
    return value.typeId() == QMetaType::LongLong ? Fmt::minor(value.toLongLong()) : value.toString();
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
        fitPagesSale(till, "e2", "BLR01-T1-000102", 1299900, "Venkata Lakshmi Narayanan");
        fitPagesLongNames(till);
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

        // Every value whole, in the font and the room its cell paints it in.
        QStringList cut;
        for (int c = 0; c < head->count(); ++c) {
            const std::optional<FitCellLook> look = head->isSectionHidden(c)
                ? std::nullopt
                : fitCellLook(table, c, list->columnWidth(c), list->columns().at(c).lines, list->font());
            for (int r = 0; look && r < list->model()->rowCount(); ++r) {
                const QString text = fitCellText(list->model()->index(r, c));
                if (!fitsCell(text, *look, list->rowHeight(r))) {
                    cut << QStringLiteral("\"%1\" in %2 px").arg(text).arg(look->room);
                }
            }
        }
        // The customer's kind (and B2B) in pills under the name.
        if (auto* customers = qobject_cast<CustomerTable*>(list)) {
            const QFontMetrics pills(TextStyle{Qt::black, 12, 500}.font(list->font()));
            const int room = list->columnWidth(1) - 20 - 56;
            for (int r = 0; r < customers->customers()->rowCount(); ++r) {
                const Customer& c = customers->customers()->at(r);
                const int needs = pills.horizontalAdvance(label(c.type)) + 22
                    + (c.accountCode ? 6 + pills.horizontalAdvance(QStringLiteral("B2B")) + 22 : 0);
                if (needs > room) {
                    cut << QStringLiteral("\"%1\" pills in %2 px").arg(label(c.type)).arg(room);
                }
            }
        }
        // The list's filters show their choice whole ("All Dates", not "All D...").
        for (Dropdown* filter : page->findChildren<Dropdown*>()) {
            for (ElidedLabel* choice : filter->findChildren<ElidedLabel*>()) {
                if (filter->isVisible() && choice->isElided()) {
                    cut << QStringLiteral("filter \"%1\" (%2)").arg(choice->fullText(), filter->objectName());
                }
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));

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
