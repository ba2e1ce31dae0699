/*
 * Tests the suppliers page and the supplier bills page against the fake backend, from their text
 * rules to layout, filters, editing and payment. PagesTill opens either page by its route under
 * the fixture's window and finds tables, chips and detail cards by object name. Tests change the
 * backend's records or force its answers first, then open the page and wait until the widgets show
 * the result. Request counts and query values show what the page asked for and when it read its
 * lists again.
 */
#include "core/api/request_failure.h"
#include "features/navigation/app_route.h"
#include "pages/purchases/pay_bills_dialog.h"
#include "pages/purchases/supplier_detail_card.h"
#include "pages/purchases/supplier_form_dialog.h"
#include "pages/purchases/supplier_table.h"
#include "pages/purchases/suppliers_page_rules.h"
#include "purchase_till.h"
#include "shell/route_pages.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/record_table.h"
#include "widgets/list/state_pane.h"
#include "widgets/page/wide_or_stacked.h"

#include <QAbstractItemModel>
#include <memory>

#include "support/request_failures.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::PurchaseTill;
using pos::test::answered;

namespace {

const std::string kSuppliers = "/terminal/suppliers";
const std::string kBills = "/terminal/supplier-bills";
const std::string kPayments = "/terminal/supplier-payments";

// Numbers the suppliers from 1 and names the first 7 "Kaveri Foods" and the others "Supplier".
// With a count of 250, a search for "kav" therefore has exactly 7 matches.
Json manySuppliers(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        list.push_back({{"id", "sup_" + n}, {"name", (i <= 7 ? "Kaveri Foods " : "Supplier ") + n}, {"code", "SUP-" + n},
            {"status", "active"}, {"outstanding_minor", 0}});
    }
    return list;
}

struct PagesTill : PurchaseTill {
    explicit PagesTill(const QStringList& permissions, bool fakeClock = false) : PurchaseTill(permissions, fakeClock) { }

    // Has to run before the lookups below, which use the page pointer unchecked. Calling it again
    // deletes the page shown before.
    void open(AppRoute route)
    {
        page.reset(makeRoutePage(route, container));
        page->setParent(&window);
        page->resize(1280, 720);
        page->show();
    }
    SupplierTable* table() const { return page->findChild<SupplierTable*>(QStringLiteral("suppliersTable")); }
    int rows() const { return table()->model()->rowCount(); }
    QString text(const char* name) const
    {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    QWidget* widget(const char* name) const { return page->findChild<QWidget*>(QString::fromLatin1(name)); }
    void press(const char* name)
    {
        QAbstractButton* b = nullptr;
        // Searched for on every try, because the detail card and its buttons are rebuilt when a
        // record arrives. The button found enabled is left in b for the click.
        POS_TRY_VERIFY((b = page->findChild<QAbstractButton*>(QString::fromLatin1(name))) && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Null while no supplier is shown. Don't keep the pointer across a read, as the card is
    // replaced then.
    SupplierDetailCard* detail() const { return page->findChild<SupplierDetailCard*>(QStringLiteral("supplierDetailCard")); }
    // The bills page's table of the tab shown.
    RecordTable* recordTable(const char* name) const { return page->findChild<RecordTable*>(QString::fromLatin1(name)); }
    void tapRecord(const char* name, int row)
    {
        RecordTable* t = recordTable(name);
        // The cell's rectangle is in viewport coordinates, so the viewport has to receive the
        // click.
        const QRect at = t->visualRect(t->model()->index(row, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at.center());
    }
    // Serves the status filters and the page's tabs alike, as both are FilterChips; the label has
    // to match the chip's text.
    void chip(const char* chips, const QString& label)
    {
        auto* c = page->findChild<FilterChips*>(QString::fromLatin1(chips));
        QTest::mouseClick(c->chip(label), Qt::LeftButton);
    }
    // Collects the label texts of whichever detail is shown, a bill's or a payment's. With neither
    // the list is empty, so a wait for some text goes on trying while the detail is being
    // replaced.
    QStringList detailTexts() const
    {
        QStringList out;
        QWidget* card = widget("supplierBillDetail");
        if (!card) {
            card = widget("supplierPaymentDetail");
        }
        if (card) {
            for (QLabel* l : card->findChildren<QLabel*>()) {
                out << l->text();
            }
        }
        return out;
    }

    // Declared in the derived struct, the page is destroyed before the window that is its Qt
    // parent, so the window doesn't delete it a second time.
    std::unique_ptr<QWidget> page;
};

// Two receipts of the demo's first order: one part paid with returns, one
// paid off; and one payment against nothing.
void seedBills(PurchaseTill& till)
{
    till.fx.backend.update([](fakebackend::BackendState& s) {
        // The lists are replaced, not added to, so the row counts in the tests are exact. The
        // first bill owes 100000 - 20000 returned - 30000 paid = 50000 minor units, shown as
        // 500.00; the second owes 40000 - 40000 = 0. The distant due dates keep the bills from
        // becoming overdue as time goes by.
        s.goodsReceipts = {
            {{"id", "grn_a"}, {"grn_number", "GRN-0001"}, {"purchase_id", "po_demo_1"}, {"supplier_invoice_number", nullptr},
                {"received_at", "2025-03-04T10:00:00Z"}, {"due_date", "2099-04-03"}, {"total_minor", 100000},
                {"returned_minor", 20000}, {"paid_minor", 30000}, {"owed_minor", 50000}},
            {{"id", "grn_b"}, {"grn_number", "GRN-0002"}, {"purchase_id", "po_demo_1"}, {"supplier_invoice_number", "INV-9"},
                {"received_at", "2025-03-05T10:00:00Z"}, {"due_date", "2099-04-04"}, {"total_minor", 40000},
                {"returned_minor", 0}, {"paid_minor", 40000}, {"owed_minor", 0}},
        };
        // The empty allocations are what make this a payment against no bill.
        s.billPayments = {{{"payment_number", "SPAY-0001"}, {"supplier_name", "Sri Balaji Traders"}, {"paid_on", "2025-03-06"},
            {"method", "CHEQUE"}, {"amount_minor", 1000}, {"allocations", Json::array()}}};
    });
}

} // namespace

class SupplierPagesTest : public QObject {
    Q_OBJECT

private slots:
    void pageTexts()
    {
        // Only a 403 means the feature is switched off; any other answer, or none, reads as being
        // offline. Without a failure, the last argument tells a finished empty list from one that
        // is still loading.
        QCOMPARE(supplierspage::emptyText(true, answered(403), false),
            QStringLiteral("Suppliers are not switched on for this business."));
        QCOMPARE(supplierspage::emptyText(true, answered(500), false), QStringLiteral("Suppliers load when the till is online."));
        QCOMPARE(supplierspage::emptyText(true, {}, false), QStringLiteral("Suppliers load when the till is online."));
        QCOMPARE(supplierspage::emptyText(false, {}, false), QStringLiteral("Loading suppliers…"));
        QCOMPARE(supplierspage::emptyText(false, {}, true), QStringLiteral("No suppliers match."));
        QCOMPARE(supplierspage::footerText(100, 250), QStringLiteral("Showing 1 - 100 of 250 suppliers"));
        // With no rows shown, the total of 250 is left out instead of giving a range such as 1 -
        // 0.
        QCOMPARE(supplierspage::footerText(0, 250), QStringLiteral("0 suppliers"));
        QVERIFY(supplierspage::showsPager(100, 250));
        // The pager is for lists longer than what is shown; 7 of 7 needs none.
        QVERIFY(!supplierspage::showsPager(7, 7));
    }

    void aLongListCountsAllWithThePager()
    {
        // The search delay runs on the fixture's clock, so the test decides when it is over.
        PagesTill till({}, true);
        till.fx.backend.update([](fakebackend::BackendState& s) {
            s.suppliers.clear();
            for (const Json& sup : manySuppliers(250)) {
                s.suppliers.push_back(sup);
            }
        });
        till.open(AppRoute::suppliers);
        POS_TRY_COMPARE(till.rows(), 100);
        QCOMPARE(till.text("suppliersFooterText"), QStringLiteral("Showing 1 - 100 of 250 suppliers"));
        QVERIFY(till.widget("suppliersPager")->isVisible());
        const auto first = till.fx.backend.requestsTo("GET", kSuppliers).back();
        // A blank search sends no q at all, while the limit of 100 is always part of this first
        // request. That limit is why 100 of the 250 rows show.
        QCOMPARE(first.queryValue("q"), std::nullopt);
        QCOMPARE(first.queryValue("limit"), std::optional<std::string>("100"));

        // One request 300 ms after the last key.
        const int before = till.fx.backend.callCount("GET", kSuppliers);
        auto* search = till.page->findChild<QLineEdit*>(QStringLiteral("suppliersSearch"));
        search->setFocus();
        for (const QChar ch : QStringLiteral("kav")) {
            QTest::keyClicks(search, QString(ch));
            till.fx.clock.advanceMs(200);
        }
        // Three keys took 600 ms, but only 200 have passed since the last one. Each key has to
        // start the delay afresh for the count to be unchanged here.
        QCOMPARE(till.fx.backend.callCount("GET", kSuppliers), before);
        till.fx.clock.advanceMs(100);
        POS_TRY_COMPARE(till.rows(), 7);
        QCOMPARE(till.fx.backend.callCount("GET", kSuppliers), before + 1);
        QCOMPARE(till.text("suppliersFooterText"), QStringLiteral("Showing 1 - 7 of 7 suppliers"));
        QVERIFY(!till.widget("suppliersPager")->isVisible());
    }

    // The detail shows the list row at once and the record once it comes.
    void theDetailFillsInWhenTheRecordArrives()
    {
        PagesTill till({});
        const std::string one = "/terminal/suppliers/sup_po_demo_1";
        // The delay keeps the record away long enough for the checks on the list row to run first.
        // Without it the terms could already be there when their absence is checked.
        till.fx.backend.setDelay("GET", one, std::chrono::milliseconds(500));
        till.fx.backend.forceAnswer("GET", one, 200,
            Json::parse(R"({"id":"sup_po_demo_1","name":"Sri Balaji Traders","code":"SUP-001","outstanding_minor":0,
                "status":"active","payment_terms_days":0})"));
        till.open(AppRoute::suppliers);
        POS_TRY_VERIFY(till.detail());
        QCOMPARE(till.detail()->supplier().name, QStringLiteral("Sri Balaji Traders"));
        // The list row alone doesn't give the card its terms, so the line is missing until the
        // record comes.
        QVERIFY(!till.widget("supplierTerms"));
        POS_TRY_VERIFY(till.widget("supplierTerms"));
        QVERIFY(till.widget("supplierTerms")->findChildren<QLabel*>().size() == 2);
        // Zero days of terms reads as payment on receipt, not as "0 days". The text is the second
        // of the line's two labels.
        QCOMPARE(till.widget("supplierTerms")->findChildren<QLabel*>().at(1)->text(),
            QStringLiteral("Payment Terms: Payment on receipt"));
    }

    void addWithoutTheRightSaysSo()
    {
        // The user may change suppliers but not add them. The add button is enabled all the same,
        // and pressing it gives the message instead of the form.
        PagesTill till({QStringLiteral("suppliers:update")});
        till.open(AppRoute::suppliers);
        POS_TRY_COMPARE(till.rows(), 3);
        till.press("suppliersAdd");
        POS_TRY_COMPARE(till.messageBar(), QStringLiteral("Your role isn't allowed to add suppliers."));
        QVERIFY(!till.window.findChild<SupplierFormDialog*>());
    }

    void aChangeReadsTheListAndRecordAgain()
    {
        PagesTill till({QStringLiteral("suppliers:update")});
        till.open(AppRoute::suppliers);
        POS_TRY_VERIFY(till.detail());
        const int lists = till.fx.backend.callCount("GET", kSuppliers);
        // The first read of the record has to be over before the edit starts, so that a late
        // answer to it can't be taken for the one after the save.
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", "/terminal/suppliers/sup_po_demo_1"), 1);
        till.press("supplierEdit");
        auto* dialog = till.opened<SupplierFormDialog>(QStringLiteral("supplierFormDialog"));
        QVERIFY(dialog);
        POS_TRY_VERIFY(dialog->isLoaded());
        till.type(QStringLiteral("supplier-name"), QStringLiteral("Sri Balaji Agencies"));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("save-supplier")), Qt::LeftButton);
        // The card may be missing for a moment while it is rebuilt, so each try asks for it again
        // and reads an empty name when there is none.
        POS_TRY_COMPARE(till.detail() ? till.detail()->supplier().name : QString(), QStringLiteral("Sri Balaji Agencies"));
        // More reads than before is all that is asked; the exact number isn't fixed here.
        QVERIFY(till.fx.backend.callCount("GET", kSuppliers) > lists);
    }

    void aSwitchedOffFeatureIsToldApart()
    {
        PagesTill till({});
        till.fx.backend.forceAnswer("GET", kSuppliers, 403, Json::parse(R"({"error":{"message":"No."}})"), -1);
        till.open(AppRoute::suppliers);
        POS_TRY_COMPARE(till.table()->message(), QStringLiteral("Suppliers are not switched on for this business."));
        // After a refusal the footer counts zero suppliers, and a prompt stands where the detail
        // would be.
        QCOMPARE(till.text("suppliersFooterText"), QStringLiteral("0 suppliers"));
        QVERIFY(till.widget("suppliersSelectPrompt"));
    }

    void sideBySideFrom1100By700()
    {
        PagesTill till({});
        till.open(AppRoute::suppliers);
        auto* body = till.page->findChild<WideOrStacked*>(QStringLiteral("suppliersBody"));
        till.page->resize(1100, 700);
        POS_TRY_VERIFY(body->isSideBySide());
        // Only the width differs from the size before, by one pixel. From here on the expected
        // layout alternates, so a wait can't pass on the layout left by the previous step.
        till.page->resize(1099, 700);
        POS_TRY_VERIFY(!body->isSideBySide());
        // Lower, side by side while the panes get their least height.
        till.page->resize(1100, 699);
        POS_TRY_VERIFY(body->isSideBySide());
        till.page->resize(1100, 380);
        POS_TRY_VERIFY(!body->isSideBySide());
    }

    // Side by side, the whole detail card stays inside the page: the list
    // gives up width rather than pushing the detail past the right edge.
    void theDetailFitsBesideTheList_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("threshold") << QSize(1100, 700);
        // The widths are what remains of the window beside a sidebar of 232 pixels: 1366 - 232 =
        // 1134 and 1920 - 232 = 1688.
        QTest::newRow("1366 wide window beside the sidebar") << QSize(1366 - 232, 700);
        QTest::newRow("1920 wide window beside the sidebar") << QSize(1920 - 232, 1000);
    }
    void theDetailFitsBesideTheList()
    {
        QFETCH(QSize, size);
        PagesTill till({});
        till.open(AppRoute::suppliers);
        till.window.resize(size);
        // The window has no layout that would size the page, so both are resized by hand.
        till.page->resize(size);
        POS_TRY_VERIFY(till.detail());
        auto* body = till.page->findChild<WideOrStacked*>(QStringLiteral("suppliersBody"));
        POS_TRY_VERIFY(body->isSideBySide());
        // Gives a widget's rectangle in the page's coordinates, so that widgets at different
        // depths can be compared. mapTo needs the widget to be a descendant of the page.
        const auto rectIn = [&](QWidget* w) { return QRect(w->mapTo(till.page.get(), QPoint(0, 0)), w->size()); };
        POS_TRY_VERIFY(till.page->rect().contains(rectIn(till.widget("supplierListCard"))));
        POS_TRY_VERIFY(till.page->rect().contains(rectIn(till.detail())));
        // Nor does anything in the card run past the card's own edge.
        // Found anew on each try: the card is rebuilt when the record comes.
        const auto insideCard = [&](const char* part) {
            QWidget* w = till.detail() ? till.detail()->findChild<QWidget*>(QString::fromLatin1(part)) : nullptr;
            // A missing card or part counts as a failed try, not as a pass.
            return w && rectIn(till.detail()).contains(rectIn(w));
        };
        for (const char* part : {"supplierStatusPill", "supplierEdit", "supplierOutstandingTile", "supplierLastSupplyTile"}) {
            POS_TRY_VERIFY2(insideCard(part), part);
        }
    }

    void billsRowsDetailAndFilters()
    {
        // Walks through the bills page with one open and one settled bill, then turns to the
        // payments. The right to pay is needed for the pay button to appear on the open bill.
        PagesTill till({QStringLiteral("procurement:pay")});
        seedBills(till);
        till.open(AppRoute::supplierBills);
        POS_TRY_COMPARE(till.recordTable("supplierBillsListTable")->model()->rowCount(), 2);
        // Blank filters send no keys, nor a limit.
        const auto first = till.fx.backend.requestsTo("GET", kBills).at(0);
        QVERIFY(first.query.empty());
        // The first bill is shown without a tap. It has 20000 returned and 50000 still owed, hence
        // the returns row and the pay button.
        POS_TRY_VERIFY(till.detailTexts().contains(QStringLiteral("Returned")));
        QVERIFY(till.detailTexts().contains(QStringLiteral("GRN-0001")));
        QVERIFY(till.page->findChild<QAbstractButton*>(QStringLiteral("bill-pay")));
        const QModelIndex note = till.recordTable("supplierBillsListTable")->model()->index(0, 0);
        Q_UNUSED(note);

        // The paid bill: no returns row and nothing to pay.
        till.tapRecord("supplierBillsListTable", 1);
        // Only the second bill has this invoice number. Waiting for it first makes sure the
        // absences checked next are those of the new detail, not of one still being replaced.
        POS_TRY_VERIFY(till.detailTexts().contains(QStringLiteral("INV-9")));
        QVERIFY(!till.detailTexts().contains(QStringLiteral("Returned")));
        QVERIFY(!till.page->findChild<QAbstractButton*>(QStringLiteral("bill-pay")));

        // A chip keeps the selection while the bill is listed.
        till.chip("supplierBillChips", QStringLiteral("Paid"));
        // Of the two bills only the settled one is paid. The filter is done by the backend: the
        // chip sends status=paid and the list is read again.
        POS_TRY_COMPARE(till.recordTable("supplierBillsListTable")->model()->rowCount(), 1);
        QCOMPARE(till.fx.backend.requestsTo("GET", kBills).back().queryValue("status"), std::optional<std::string>("paid"));
        QVERIFY(till.detailTexts().contains(QStringLiteral("INV-9")));

        // Payments made: the selection goes, the first payment shows.
        till.chip("supplierBillTabs", QStringLiteral("Payments made"));
        POS_TRY_COMPARE(till.recordTable("supplierPaymentsListTable")->model()->rowCount(), 1);
        // The payments list is asked for without filters too, even though the bills had one set
        // just before.
        QVERIFY(till.fx.backend.requestsTo("GET", kPayments).at(0).query.empty());
        POS_TRY_VERIFY(till.detailTexts().contains(QStringLiteral("Not against a bill.")));
        QVERIFY(till.detailTexts().contains(QStringLiteral("CHEQUE")));
    }

    void aFailedListSaysWhy()
    {
        PagesTill till({});
        till.fx.backend.forceAnswer("GET", kBills, 500, Json::parse(R"({"error":{"message":"Bills are resting."}})"), -1);
        till.open(AppRoute::supplierBills);
        auto* list = till.page->findChild<BackOfficeList*>(QStringLiteral("supplierBillsList"));
        // Here the backend's own message is shown, where the suppliers page would say that it
        // loads when the till is online.
        POS_TRY_COMPARE(list->pane()->view().text, QStringLiteral("Bills are resting."));
        QVERIFY(!till.widget("supplierBillDetail"));
    }

    void payingOneBillReadsTheListsAgain()
    {
        PagesTill till({QStringLiteral("procurement:pay")});
        seedBills(till);
        till.open(AppRoute::supplierBills);
        POS_TRY_VERIFY(till.page->findChild<QAbstractButton*>(QStringLiteral("bill-pay")));
        const int before = till.fx.backend.callCount("GET", kBills);
        till.press("bill-pay");
        auto* dialog = till.opened<PayBillsDialog>(QStringLiteral("payBillsDialog"));
        QVERIFY(dialog);
        // The dialog proposes all that is owed on the bill, 50000 minor units, and the test leaves
        // the amount as it is.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("pay-grn_a"))->text(), QStringLiteral("500.00"));
        till.type(QStringLiteral("pay-reference"), QStringLiteral("UTR42"));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("save-payment")), Qt::LeftButton);
        POS_TRY_VERIFY(till.fx.backend.callCount("GET", kBills) > before);
        // The payment is posted under the purchase the bill belongs to, not under the bill.
        // Waiting for the new read of the bills first means the request has already been made.
        const auto sent = till.fx.backend.requestsTo("POST", "/terminal/purchases/po_demo_1/payments");
        QCOMPARE(sent.size(), std::size_t(1));
        // The order has two bills, but only the one being paid appears in the allocations.
        QCOMPARE(sent[0].json()["allocations"].size(), std::size_t(1));
        QCOMPARE(sent[0].json()["amount_minor"], Json(50000));
        // The paid bill no longer offers payment.
        POS_TRY_VERIFY(!till.page->findChild<QAbstractButton*>(QStringLiteral("bill-pay")));
        till.chip("supplierBillTabs", QStringLiteral("Payments made"));
        // The seeded payment and the new one make two rows.
        POS_TRY_COMPARE(till.recordTable("supplierPaymentsListTable")->model()->rowCount(), 2);
    }
};

POS_TEST_MAIN(SupplierPagesTest)
#include "supplier_pages_test.moc"
