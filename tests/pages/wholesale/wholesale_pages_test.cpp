/*
 * Shows the wholesale invoices, payments received and price list pages on a till with a fake
 * backend, and checks their rows, detail cards and requests. Invoices, payments and business
 * customers are read from the server, so those pages put a message in place of the list when the
 * answer is missing or unreadable. Price lists and the catalog come from the till's own database
 * and still show when the backend is stopped. Test data has to be in the backend or the database
 * before a page is built, because the page starts reading when it opens.
 */
#include "core/db/app_db.h"
#include "features/catalog/catalog_providers.h"
#include "pages/wholesale/business_customers_page.h"
#include "pages/wholesale/price_lists_page.h"
#include "pages/wholesale/server_list_page.h"
#include "widgets/list/filter_chips.h"
#include "widgets/page/key_value_row.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

#include "wholesale_till.h"

#include "support/held_pool.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::WholesaleTill;

namespace {

const std::string kInvoices = "/terminal/wholesale/invoices";
const std::string kReceipts = "/terminal/customer-receipts";

// Builds one invoice as the server sends it, with a total of 10000 paise and the paid part worked
// out from the balance: a balance of 4000 gives 6000 paid. The number is a Json value so that a
// test can pass null. The state is taken as given and not checked against the balance.
fakebackend::Json invoice(const char* id, fakebackend::Json number, const char* state, long long balance)
{
    return {{"id", id}, {"invoice_number", number}, {"order_number", "ORD-1"}, {"legal_name", "Bharat Stores"},
        {"account_code", "BA-0002"}, {"gstin", nullptr}, {"so_number", nullptr}, {"customer_po_ref", nullptr},
        {"placed_at", "2026-12-01T09:00:00Z"}, {"due_date", "2026-12-31"}, {"total_minor", 10000}, {"credited_minor", 0},
        {"paid_minor", 10000 - balance}, {"balance_minor", balance}, {"payment_state", state}};
}

// Reads the first column of the named table. A table that is not there gives an empty list, so a
// waiting comparison can start before it exists.
QStringList wholesalePagesTexts(QWidget* page, const QString& tableName, int role = Qt::DisplayRole)
{
    auto* table = page->findChild<QTableView*>(tableName);
    QStringList out;
    for (int r = 0; table && r < table->model()->rowCount(); ++r) {
        out << table->model()->index(r, 0).data(role).toString();
    }
    return out;
}

// An empty string stands for a card or title that is not there yet, which lets a test wait for the
// card to load.
QString detailTitle(QWidget* page, const QString& name)
{
    QWidget* detail = page->findChild<QWidget*>(name);
    auto* title = detail ? detail->findChild<QLabel*>(QStringLiteral("detailCardTitle")) : nullptr;
    return title ? title->text() : QString();
}

// Collects the text of every label in the card, names and values alike, in one flat list. It can
// tell whether a text is present, but not which value belongs to which name.
QStringList wholesalePagesLabelsOf(QWidget* page, const QString& name)
{
    QStringList out;
    if (QWidget* detail = page->findChild<QWidget*>(name)) {
        for (QLabel* l : detail->findChildren<QLabel*>()) {
            out << l->text();
        }
    }
    return out;
}

} // namespace

class WholesalePagesTest : public QObject {
    Q_OBJECT

private slots:
    void invoicesByPaymentState()
    {
        WholesaleTill till;
        till.fx.backend.update([](fakebackend::BackendState& s) {
            // The three rows cover a number with nothing owed, a null number, and a payment state
            // that is not one of the page's usual ones.
            s.wholesaleInvoices = {invoice("i1", "WINV-1", "paid", 0), invoice("i2", nullptr, "part_paid", 4000),
                invoice("i3", "WINV-3", "written_off", 100)};
        });
        auto* page = new WholesaleInvoicesPage(till.container, &till.window);
        page->resize(till.window.size());
        page->show();
        POS_TRY_COMPARE(wholesalePagesTexts(page, QStringLiteral("wholesaleInvoicesTable")).size(), 3);
        // The page opens without a filter, and that is sent as no query at all.
        QCOMPARE(till.sent("GET", kInvoices).back().query.size(), std::size_t(0));
        POS_TRY_COMPARE(detailTitle(page, QStringLiteral("wholesaleInvoicesDetail")), QStringLiteral("WINV-1"));
        const QStringList paid = wholesalePagesLabelsOf(page, QStringLiteral("wholesaleInvoicesDetail"));
        // An invoice without a sales order number is described as a counter bill.
        QVERIFY(paid.contains(QStringLiteral("Counter bill")));
        QVERIFY(paid.contains(QStringLiteral("2026-12-31"))); // the due date stays in the detail
        // Nothing was credited on this invoice, so the line is left out rather than shown as zero.
        QVERIFY(!paid.contains(QStringLiteral("Returned (credit notes)")));

        const int reads = till.calls("GET", kInvoices);
        QTest::mouseClick(page->findChild<FilterChips*>()->chip(QStringLiteral("All")), Qt::LeftButton);
        // There is no change to wait for, so the event loop gets a moment in which an unwanted
        // request would be sent and counted.
        QTest::qWait(20);
        QCOMPARE(till.calls("GET", kInvoices), reads); // the same key again

        QTest::mouseClick(page->findChild<FilterChips*>()->chip(QStringLiteral("Part paid")), Qt::LeftButton);
        // The part paid invoice has no number, so its title falls back to the order number ORD-1.
        POS_TRY_COMPARE(wholesalePagesTexts(page, QStringLiteral("wholesaleInvoicesTable")), QStringList{QStringLiteral("ORD-1 · Bharat Stores")});
        QCOMPARE(till.sent("GET", kInvoices).back().queryValue("status"), std::optional<std::string>("part_paid"));
    }

    void paymentsReceived()
    {
        WholesaleTill till;
        till.fx.backend.update([](fakebackend::BackendState& s) {
            // The null reference and the zero advance are there to be left out: the checks below
            // make sure that neither leaves a line behind in the card.
            s.accountReceipts = {{{"id", "r1"}, {"receipt_number", "RCP-0001"}, {"customer_account_id", "acc_bharat"},
                {"legal_name", "Bharat Stores"}, {"account_code", "BA-0002"}, {"received_on", "2026-12-02"},
                {"method", "bank_transfer"}, {"reference", nullptr}, {"amount_minor", 50000}, {"advance_minor", 0}}};
        });
        auto* page = new PaymentsReceivedPage(till.container, &till.window);
        page->resize(till.window.size());
        page->show();
        POS_TRY_COMPARE(
            wholesalePagesTexts(page, QStringLiteral("paymentsReceivedTable")), QStringList{QStringLiteral("RCP-0001 · Bharat Stores")});
        POS_TRY_COMPARE(detailTitle(page, QStringLiteral("paymentsReceivedDetail")), QStringLiteral("RCP-0001"));
        const QStringList lines = wholesalePagesLabelsOf(page, QStringLiteral("paymentsReceivedDetail"));
        // The underscore of the method's code becomes a space on screen.
        QVERIFY(lines.contains(QStringLiteral("bank transfer")));
        QVERIFY(!lines.contains(QStringLiteral("Reference")));
        QVERIFY(!lines.contains(QStringLiteral("Kept as their credit")));
        QCOMPARE(till.sent("GET", kReceipts).back().query.size(), std::size_t(0));
    }

    // A 200 whose body is not a list of rows cannot be read: the list says
    // so instead of reading as an empty one.
    void unreadableListAnswersAreFailures_data()
    {
        // The page column is a short key; the test turns it into both the path to answer for and
        // the page to build.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        const QString invoices = QStringLiteral("Invoices could not be loaded.");
        const QString payments = QStringLiteral("Payments could not be loaded.");
        const QString accounts = QStringLiteral("Business customers could not be loaded.");
        QTest::newRow("invoices, empty body") << "invoices" << "" << invoices;
        // The object holds a list, but the answer itself must be the list, so this is as
        // unreadable as an empty body.
        QTest::newRow("invoices, an object") << "invoices" << R"({"invoices":[]})" << invoices;
        QTest::newRow("invoices, null") << "invoices" << "null" << invoices;
        QTest::newRow("payments, empty body") << "payments" << "" << payments;
        QTest::newRow("payments, a number") << "payments" << "7" << payments;
        QTest::newRow("accounts, empty body") << "accounts" << "" << accounts;
        QTest::newRow("accounts, an object") << "accounts" << "{}" << accounts;
    }
    void unreadableListAnswersAreFailures()
    {
        QFETCH(QString, page);
        QFETCH(QString, body);
        QFETCH(QString, message);
        WholesaleTill till;
        // Any key other than the first two means the business customers page. The choice of widget
        // below follows the same order, and the two must stay in step, or the forced answer would
        // go to a path the page does not read.
        const std::string path = page == QLatin1String("invoices") ? kInvoices
            : page == QLatin1String("payments")                    ? kReceipts
                                                                   : std::string("/terminal/customer-accounts");
        till.fx.backend.forceAnswer("GET", path, 200, body.toStdString(), -1);
        // The three pages are different types, and the conditional operator needs one common type,
        // hence the casts to QWidget.
        QWidget* shown = page == QLatin1String("invoices") ? static_cast<QWidget*>(new WholesaleInvoicesPage(till.container, &till.window))
            : page == QLatin1String("payments")            ? static_cast<QWidget*>(new PaymentsReceivedPage(till.container, &till.window))
                                                           : static_cast<QWidget*>(new BusinessCustomersPage(till.container, &till.window));
        shown->resize(till.window.size());
        shown->show();
        // Waits for the request first, so that the message checked next belongs to a page that has
        // really asked the server.
        POS_TRY_VERIFY(till.calls("GET", path) > 0);
        POS_TRY_COMPARE(shown->findChild<QLabel*>(QStringLiteral("statePaneMessage"))->text(), message);
    }

    void offlineTheInvoicesWaitButThePriceListsShow()
    {
        WholesaleTill till;
        // Written before the backend stops, so the till has a catalog of its own. The Trade list
        // is already in the till's database, without prices.
        test::await(till.container.read(dbProvider)
                        ->replaceCatalog({test::shop::item(QStringLiteral("v1"), QStringLiteral("Tea"), 100)}, 1));
        till.fx.backend.stop();
        auto* invoices = new WholesaleInvoicesPage(till.container, &till.window);
        invoices->resize(till.window.size());
        invoices->show();
        POS_TRY_COMPARE(invoices->findChild<QLabel*>(QStringLiteral("statePaneMessage"))->text(),
            QStringLiteral("Invoices load when the till is online."));
        QVERIFY(!invoices->findChild<QWidget*>(QStringLiteral("wholesaleInvoicesDetail")));
        // Removed before the next page is built, so that the window holds one page at a time.
        delete invoices;

        auto* lists = new PriceListsPage(till.container, &till.window);
        lists->resize(till.window.size());
        lists->show();
        // The same stopped backend does not matter here, because the lists are read from the
        // database.
        POS_TRY_COMPARE(wholesalePagesTexts(lists, QStringLiteral("priceListTable")), QStringList{QStringLiteral("Trade")});
        POS_TRY_COMPARE(detailTitle(lists, QStringLiteral("priceListDetail")), QStringLiteral("Trade"));
        POS_TRY_VERIFY(wholesalePagesLabelsOf(lists, QStringLiteral("priceListDetail")).contains(QStringLiteral("No prices in this list.")));
    }

    // A catalog too large to name on the screen's thread is named on the
    // bulk pool: while it is held a price line reads its variant id, as
    // while the catalog loads; let go, its product's name.
    void aLargeCatalogIsNamedOffTheScreensThread()
    {
        WholesaleTill till;
        const std::shared_ptr<AppDb> db = till.container.read(dbProvider);
        QList<CatalogItem> items;
        for (int i = 1; i <= 2100; ++i) {
            // Numbers are padded to four digits, so i = 50 gives v0050 and i = 2050 gives v2050.
            // Ids and names share the number, which makes it plain which name belongs to which id.
            const QString n = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            items << test::shop::item(QStringLiteral("v") + n, QStringLiteral("Item ") + n, 1000);
        }
        test::await(db->replaceCatalog(items, 1));
        WholesaleFeed feed = test::shop::wholesale();
        // One price for one variant: the card then has a single price line to name, and neither
        // its id nor its name can come from another line.
        feed.prices = {ListPrice{QStringLiteral("pl-1"), QStringLiteral("v2050"), 1, 9000}};
        test::await(db->applyWholesale(feed));
        // Taken before the page is built, so the naming it starts cannot finish ahead of the
        // checks below.
        test::HeldPool held;
        QVERIFY(held.held());

        auto* lists = new PriceListsPage(till.container, &till.window);
        lists->resize(till.window.size());
        lists->show();
        const auto catalog = till.container.watch(catalogProvider);
        // Waits until the whole catalog is loaded. Otherwise the id seen next could be due to the
        // loading and would say nothing about the held pool. While it loads there is no value,
        // which counts as an empty list.
        POS_TRY_COMPARE(catalog->state().value.value_or(QList<Product>()).size(), 2100);
        POS_TRY_VERIFY(wholesalePagesLabelsOf(lists, QStringLiteral("priceListDetail")).contains(QStringLiteral("v2050")));
        QVERIFY(!wholesalePagesLabelsOf(lists, QStringLiteral("priceListDetail")).contains(QStringLiteral("Item 2050")));
        held.release();
        POS_TRY_VERIFY(wholesalePagesLabelsOf(lists, QStringLiteral("priceListDetail")).contains(QStringLiteral("Item 2050")));
        // The name takes the place of the id; the two are not shown together.
        QVERIFY(!wholesalePagesLabelsOf(lists, QStringLiteral("priceListDetail")).contains(QStringLiteral("v2050")));
    }
};

POS_TEST_MAIN(WholesalePagesTest)
#include "wholesale_pages_test.moc"
