/*
 * Drives the sales orders page with real mouse clicks and keystrokes against a fake backend, then
 * checks what the labels say, what the backend holds and which requests it received. Each test
 * builds its own till, changes or forces backend answers before open() where the first load has to
 * meet them, and opens the page from there. Loaded data turns up some time after the call that
 * asks for it, so such checks poll with the POS_TRY macros, and the plain checks lean on an
 * earlier wait. Widgets are found by object name, which makes those names part of what the tests
 * hold fixed.
 */
#include "features/sales_orders/sales_order_providers.h"
#include "pages/sales_orders/handover_dialog.h"
#include "pages/sales_orders/sales_order_form_dialog.h"
#include "pages/sales_orders/sales_orders_page.h"
#include "shell/route_pages.h"
#include "widgets/controls/message_bar.h"
#include "widgets/form/product_lines_editor.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/state_pane.h"
#include "widgets/page/page_status_bar.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "so_till.h"

#include "support/test_main.h"

using namespace pos;
using pos::test::SalesOrderTill;

namespace {

// The path as the backend receives it. The paths built by the page's own rules start at
// /sales-orders, so the /terminal prefix matters when counting or forcing requests here.
const std::string kSalesOrdersPageList = "/terminal/sales-orders";

// Adds page lookups to the shared till and inherits its constructors, so a test can pass its own
// list of rights. The lookups search the page anew at each call and see whichever widgets exist at
// that moment. They need open() first, since page starts as null.
struct SalesOrdersTill : SalesOrderTill {
    using SalesOrderTill::SalesOrderTill;

    // The explicit show() matters: a child added to a window that is already visible stays hidden
    // until it is shown, and the isVisible() checks would then fail. The size is copied from the
    // window so that rows and buttons have real places to click.
    SalesOrdersPage* open()
    {
        page = new SalesOrdersPage(container, &window);
        page->resize(window.size());
        page->show();
        return page;
    }
    QAbstractItemModel* model() const { return page->findChild<QTableView*>(QStringLiteral("salesOrderTable"))->model(); }
    // Reads the display text of column 0 in row order. It builds a new list at each call, so a
    // polling check sees rows that arrive later.
    QStringList titles() const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r) {
            out << model()->index(r, 0).data().toString();
        }
        return out;
    }
    QWidget* detail() const { return page->findChild<QWidget*>(QStringLiteral("salesOrderDetail")); }
    // Gives an empty string while there is no detail or no title in it, so a polling check goes on
    // waiting instead of reading through a null pointer.
    QString detailTitle() const
    {
        auto* title = detail() ? detail()->findChild<QLabel*>(QStringLiteral("detailCardTitle")) : nullptr;
        return title ? title->text() : QString();
    }
    // The label includes the count, so asking for "To hand over (2)" checks the number as well as
    // the tab.
    QAbstractButton* chip(const QString& label) const { return page->findChild<FilterChips*>()->chip(label); }
    // Item views take their mouse events on the viewport, and visualRect() gives viewport
    // coordinates, so the click goes there and not to the table itself. The row must be loaded
    // first: a missing row has an empty rectangle, and the click would choose nothing.
    void clickRow(int row)
    {
        auto* table = page->findChild<QTableView*>(QStringLiteral("salesOrderTable"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
    }
    // Tests take this number before a step and compare it afterwards to prove that the page read
    // the path again.
    int reads(const std::string& path) const { return fx.backend.callCount("GET", path); }
    // Looks in the backend's own orders and not on the page, which shows that a step really took
    // effect there. An unknown id gives an empty string.
    QString status(const std::string& id) const
    {
        for (const Json& o : fx.backend.snapshot().salesOrders) {
            if (o.value("id", "") == id) {
                return QString::fromStdString(o.value("status", ""));
            }
        }
        return {};
    }
    // A missing dialog is recorded as a failure, but QVERIFY2 returns from this helper alone, so
    // the calling test still runs its next line. Dialogs whose main button has its own object name
    // pass it as the second argument.
    void pressPrimaryOf(const QString& dialogName, const QString& primary = QStringLiteral("appDialogPrimary"))
    {
        QWidget* dialog = opened(dialogName);
        QVERIFY2(dialog, qPrintable(dialogName));
        QTest::mouseClick(dialog->findChild<QWidget*>(primary), Qt::LeftButton);
    }

    SalesOrdersPage* page = nullptr;
};

} // namespace

// The tests lean on the seeded orders: two open ones, SO-2026-0001 (so_001) and the partly handed
// over SO-2026-0002, and one quotation, QT-2026-0007 (so_003). Changing that seed changes the
// counts, row positions and next id expected below.
class SalesOrdersPageTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheOpenOrdersWithCounts()
    {
        SalesOrdersTill till;
        till.open();
        POS_TRY_COMPARE(till.titles(),
            (QStringList{QStringLiteral("SO-2026-0001 · Lakshmi Hotel & Caterers"),
                QStringLiteral("SO-2026-0002 · Lakshmi Hotel & Caterers")}));
        QVERIFY(till.chip(QStringLiteral("To hand over (2)"))->isChecked());
        QVERIFY(till.chip(QStringLiteral("Quotations & drafts (1)")));
        // No order chosen yet: the first row is shown.
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("SO-2026-0001"));
        QVERIFY(till.page->findChild<QWidget*>(QStringLiteral("newSalesOrder"))->isVisible());
        auto* bar = till.page->findChild<PageStatusBar*>();
        QVERIFY(bar->findChildren<QLabel*>().size() > 0);
        QStringList texts;
        // Gathers the text of each label in the bar, so the check does not depend on which label
        // carries the count, and a failure prints all that was found.
        for (const QLabel* l : bar->findChildren<QLabel*>()) {
            texts << l->text();
        }
        QVERIFY2(texts.contains(QStringLiteral("2 orders to hand over")), qPrintable(texts.join('|')));

        till.clickRow(1);
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("SO-2026-0002"));
        // Another tab no longer holds the chosen order: its first row shows.
        QTest::mouseClick(till.chip(QStringLiteral("Quotations & drafts (1)")), Qt::LeftButton);
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("QT-2026-0007"));
        // back() is the latest list request, the one caused by the tab click. The tab's key
        // travels in the status query.
        QCOMPARE(till.fx.backend.requestsTo("GET", kSalesOrdersPageList).back().queryValue("status"), std::optional<std::string>("quotes"));
    }

    void onlyCountedTabsShowACount()
    {
        SalesOrdersTill till;
        // The answer counts only the open orders. Tabs that the server left out must show their
        // bare name, not "(0)", which would claim a count nobody gave.
        till.fx.backend.forceAnswer("GET", kSalesOrdersPageList, 200, Json::parse(R"({"sales_orders":[],"counts":{"open":3}})"));
        till.open();
        POS_TRY_VERIFY(till.chip(QStringLiteral("To hand over (3)")));
        QVERIFY(till.chip(QStringLiteral("Quotations & drafts")));
        QVERIFY(till.chip(QStringLiteral("All")));
        POS_TRY_COMPARE(
            till.page->findChild<QLabel*>(QStringLiteral("statePaneMessage"))->text(), QStringLiteral("No sales orders here."));
        // The prompt follows its own read, which may settle after the list's.
        POS_TRY_VERIFY(till.page->findChild<QWidget*>(QStringLiteral("salesOrderPrompt"))->isVisible());
    }

    void aListThatFailsSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // Only 403 has a text of its own. A 401 reads like a server error here, so the user sees
        // the same offline wording for both.
        QTest::newRow("not switched on") << 403 << "Sales orders are not switched on for this business.";
        QTest::newRow("server error") << 500 << "Sales orders load when the till is online.";
        QTest::newRow("refused") << 401 << "Sales orders load when the till is online.";
    }
    void aListThatFailsSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        SalesOrdersTill till;
        // The body carries the message "No.", and the expected texts do not contain it: the status
        // alone picks what the list says.
        till.fx.backend.forceAnswer("GET", kSalesOrdersPageList, status, Json::parse(R"({"error":{"message":"No."}})"), -1);
        till.open();
        POS_TRY_COMPARE(till.page->findChild<QLabel*>(QStringLiteral("statePaneMessage"))->text(), text);
    }

    // Without the right to hand over, an open order says who may.
    void handingOverNeedsTheRight()
    {
        // Approving is the one right given, so handing over, cancelling and creating are all
        // refused in this test.
        SalesOrdersTill till({QStringLiteral("wholesale:approve")});
        till.open();
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("SO-2026-0001"));
        QWidget* handOver = till.detail()->findChild<QWidget*>(QStringLiteral("hand-over"));
        // The button stays in place but disabled, with the reason beside it, while the cancel step
        // further down is left out altogether.
        QVERIFY(handOver && !handOver->isEnabled());
        QCOMPARE(till.detail()->findChild<QLabel*>(QStringLiteral("handOverRefused"))->text(),
            QStringLiteral("You may not hand over sales orders. Ask a manager."));
        // No cancel right: no step buttons on a confirmed order; no create.
        QVERIFY(!till.detail()->findChild<QWidget*>(QStringLiteral("so-cancel")));
        QVERIFY(!till.page->findChild<QWidget*>(QStringLiteral("newSalesOrder"))->isVisible());
    }

    void theDetailShowsTermsItemsAndInvoices()
    {
        SalesOrdersTill till;
        till.fx.backend.update([](fakebackend::BackendState& s) {
            Json& so = s.salesOrders[1]; // partly handed over, 12 of which 4 went
            // Of 12 ordered 4 are gone, which leaves 8 to go. With 2 of those reserved, 8 - 2 = 6
            // are not on the shelf, as the item text below says.
            so["items"][0]["reserved_quantity"] = 2;
            // Having a limit is what turns the terms into "Credit, 15 days" and lets the block
            // reason show. An order without one reads as paid in full on handover.
            so["account"]["credit_limit_minor"] = 5000000;
            // Both an available amount and a block reason are present on purpose: the reason takes
            // the credit line, so "Credit left" must not appear.
            so["credit"] = {{"outstanding_minor", 100}, {"available_minor", 0}, {"blocked_reason", "Over the limit"}};
        });
        till.open();
        POS_TRY_COMPARE(till.titles().size(), 2);
        till.clickRow(1);
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("SO-2026-0002"));
        auto* state = till.detail()->findChild<QLabel*>(QStringLiteral("soItemState"));
        QCOMPARE(state->text(), QStringLiteral("8 of 12 to go (6 not on the shelf)"));
        QStringList texts;
        for (const QLabel* l : till.detail()->findChildren<QLabel*>()) {
            texts << l->text();
        }
        for (const char* expected : {"Credit, 15 days", "Credit", "Over the limit", "SINV-0901", "₹980.00 · paid"}) {
            // contains() on a string list compares whole entries, so each text has to be the full
            // content of one label and not just a part of it.
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        }
        QVERIFY(!texts.contains(QStringLiteral("Credit left")));
        // Once part of the order has gone it can be closed short, but it can no longer be
        // confirmed.
        QVERIFY(till.detail()->findChild<QWidget*>(QStringLiteral("so-close-short")));
        QVERIFY(!till.detail()->findChild<QWidget*>(QStringLiteral("so-confirm")));
    }

    // The server's reason shows, or that it may be done when its answer was
    // lost; list and order are read again.
    void aFailedConfirmSaysWhyAndReadsAgain_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::newRow("refused") << false << QStringLiteral("Credit limit reached.") << QStringLiteral("QUOTATION");
        // Losing the answer does not undo the step: the backend has carried it out, so the order
        // is CONFIRMED although the till never heard so. A refusal leaves it a QUOTATION.
        QTest::newRow("answer lost") << true
                                     << QStringLiteral("No clear answer came from the office, so this may already be done. Look "
                                                       "at it again before trying again.")
                                     << QStringLiteral("CONFIRMED");
    }
    void aFailedConfirmSaysWhyAndReadsAgain()
    {
        QFETCH(bool, lost);
        QFETCH(QString, message);
        QFETCH(QString, status);
        SalesOrdersTill till;
        till.open();
        // No wait comes between open() and this click, so the tab is asked for by its label
        // without a count.
        QTest::mouseClick(till.chip(QStringLiteral("Quotations & drafts")), Qt::LeftButton);
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("QT-2026-0007"));
        if (lost) {
            till.fx.backend.loseAnswers("POST", "/terminal/sales-orders/so_003/confirm");
        } else {
            till.fx.backend.forceAnswer("POST", "/terminal/sales-orders/so_003/confirm", 422,
                Json::parse(R"({"error":{"message":"Credit limit reached."}})"));
        }
        // Taken just before the step, so that a higher number afterwards shows a new read. The
        // loads made by opening the page and changing the tab would otherwise hide a missing one.
        const int listReads = till.reads(kSalesOrdersPageList);
        const int detailReads = till.reads("/terminal/sales-orders/so_003");
        QTest::mouseClick(till.detail()->findChild<QWidget*>(QStringLiteral("so-confirm")), Qt::LeftButton);
        QWidget* ask = till.opened(QStringLiteral("confirmStep"));
        QVERIFY(ask);
        // The question may stand in the window title or in a label of the dialog, so whichever is
        // filled is compared.
        QCOMPARE(
            ask->windowTitle().isEmpty() ? ask->findChild<QLabel*>(QStringLiteral("appDialogTitle"))->text() : ask->windowTitle(),
            QStringLiteral("Confirm QT-2026-0007?"));
        QTest::mouseClick(ask->findChild<QWidget*>(QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        // The bar is looked for under the window, not the page. Waiting until one exists is also
        // what makes last() valid, as it needs a list that is not empty.
        POS_TRY_VERIFY(!till.window.findChildren<MessageBar*>().isEmpty());
        QCOMPARE(till.window.findChildren<MessageBar*>().last()->text(), message);
        POS_TRY_VERIFY(till.reads(kSalesOrdersPageList) > listReads);
        POS_TRY_VERIFY(till.reads("/terminal/sales-orders/so_003") > detailReads);
        QCOMPARE(till.status("so_003"), status);
    }

    // A confirmed quotation stays shown, on the tab that now holds it, and
    // the footer agrees with the tab it is under.
    void confirmingFollowsTheOrder()
    {
        SalesOrdersTill till;
        till.open();
        POS_TRY_VERIFY(till.chip(QStringLiteral("Quotations & drafts (1)")));
        QTest::mouseClick(till.chip(QStringLiteral("Quotations & drafts (1)")), Qt::LeftButton);
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("QT-2026-0007"));
        // This one label is kept and read again at the end, so its text has to change in place
        // when the page moves to the other tab.
        auto* label = till.page->findChild<PageStatusBar*>()->findChild<QLabel*>(QStringLiteral("statusBarLabel"));
        POS_TRY_COMPARE(label->text(), QStringLiteral("1 quotation or draft"));

        QTest::mouseClick(till.detail()->findChild<QWidget*>(QStringLiteral("so-confirm")), Qt::LeftButton);
        till.pressPrimaryOf(QStringLiteral("confirmStep"));
        POS_TRY_COMPARE(till.status("so_003"), QStringLiteral("CONFIRMED"));
        // The chip lookup is null until the count reaches 3, so the first half guards the second
        // in the polled expression. Two seeded open orders and the confirmed quotation make the 3.
        POS_TRY_VERIFY(till.chip(QStringLiteral("To hand over (3)")) && till.chip(QStringLiteral("To hand over (3)"))->isChecked());
        POS_TRY_COMPARE(till.titles().size(), 3);
        // The id is what ties the order together across the step: so_003 stays the same while the
        // number shown changes from QT- to SO-.
        POS_TRY_COMPARE(till.page->shownId(), std::optional<QString>(QStringLiteral("so_003")));
        // Shown under its order number now.
        POS_TRY_VERIFY2(till.detailTitle().startsWith(QStringLiteral("SO-")), qPrintable(till.detailTitle()));
        POS_TRY_COMPARE(label->text(), QStringLiteral("3 orders to hand over"));
    }

    void cancelAsksWhy()
    {
        SalesOrdersTill till;
        till.open();
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("SO-2026-0001"));
        QTest::mouseClick(till.detail()->findChild<QWidget*>(QStringLiteral("so-cancel")), Qt::LeftButton);
        QWidget* ask = till.opened(QStringLiteral("askReason"));
        QVERIFY(ask);
        QLineEdit* reason = ask->findChild<QLineEdit*>();
        QVERIFY(reason);
        reason->setFocus();
        // The spaces at both ends are typed to show that the reason is trimmed before it is sent.
        QTest::keyClicks(reason, QStringLiteral(" wrong items "));
        QTest::mouseClick(ask->findChild<QWidget*>(QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        POS_TRY_COMPARE(till.status("so_001"), QStringLiteral("CANCELLED"));
        const auto sent = till.fx.backend.requestsTo("POST", "/terminal/sales-orders/so_001/cancel");
        // The dumped text is compared, so key order counts too. stepBody() yields the reason
        // alone, and the cashier's id joins it before sending.
        QCOMPARE(sent.back().json().dump(), std::string(R"({"reason":"wrong items","cashier_id":"usr_asha"})"));
        QVERIFY(!sent.back().header("idempotency-key"));
        // Read again: the cancelled order left the tab.
        POS_TRY_COMPARE(till.titles().size(), 1);
    }

    // A quotation made, confirmed and handed over, all from the page.
    void aQuotationFromStartToHandover()
    {
        SalesOrdersTill till;
        till.open();
        POS_TRY_COMPARE(till.titles().size(), 2);
        QTest::mouseClick(till.page->findChild<QWidget*>(QStringLiteral("newSalesOrder")), Qt::LeftButton);
        auto* form = till.opened<SalesOrderFormDialog>(QStringLiteral("salesOrderForm"));
        QVERIFY(form);
        // The customer and product are set through the dialog's own methods, which leaves
        // searching for them out of this test. Only the quantity is typed, into the field of the
        // first line, row 0.
        form->chooseAccount(SalesOrderTill::lakshmi());
        form->linesEditor()->choose(SalesOrderTill::atta());
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("10"));
        QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("save-so")), Qt::LeftButton);
        // Shown on "Quotations & drafts", chosen.
        POS_TRY_VERIFY(till.chip(QStringLiteral("Quotations & drafts (2)")));
        POS_TRY_VERIFY(till.chip(QStringLiteral("Quotations & drafts (2)"))->isChecked());
        // Three orders are seeded, so the first one created gets so_004.
        POS_TRY_COMPARE(till.page->shownId(), std::optional<QString>(QStringLiteral("so_004")));
        POS_TRY_VERIFY(till.detail() && till.detail()->findChild<QWidget*>(QStringLiteral("so-confirm")));

        QTest::mouseClick(till.detail()->findChild<QWidget*>(QStringLiteral("so-confirm")), Qt::LeftButton);
        till.pressPrimaryOf(QStringLiteral("confirmStep"));
        POS_TRY_COMPARE(till.status("so_004"), QStringLiteral("CONFIRMED"));

        POS_TRY_VERIFY(till.chip(QStringLiteral("To hand over (3)")));
        // Confirming already moves the page to this tab, so the click only makes sure of it before
        // the rows are counted.
        QTest::mouseClick(till.chip(QStringLiteral("To hand over (3)")), Qt::LeftButton);
        POS_TRY_COMPARE(till.titles().size(), 3);
        // The new order comes after the two seeded ones, which makes it row 2. The wait for three
        // rows has to come first.
        till.clickRow(2);
        POS_TRY_COMPARE(till.page->shownId(), std::optional<QString>(QStringLiteral("so_004")));
        // The chosen id and its detail need not change at the same moment, so the button itself is
        // awaited before it is clicked.
        POS_TRY_VERIFY(till.detail() && till.detail()->findChild<QWidget*>(QStringLiteral("hand-over")));
        QTest::mouseClick(till.detail()->findChild<QWidget*>(QStringLiteral("hand-over")), Qt::LeftButton);
        till.pressPrimaryOf(QStringLiteral("handoverDialog"), QStringLiteral("confirm-hand-over"));
        // No quantity is changed in the dialog, so its starting amounts hand over all 10 and the
        // order ends DISPATCHED, not PARTIALLY_DISPATCHED.
        POS_TRY_COMPARE(till.status("so_004"), QStringLiteral("DISPATCHED"));
        // The backend has booked it before the till reads its answer: wait for
        // the done view, or the press lands on the still busy button.
        POS_TRY_VERIFY(till.opened(QStringLiteral("handoverDialog"))
            && till.opened(QStringLiteral("handoverDialog"))->findChild<QAbstractButton*>(QStringLiteral("confirm-hand-over"))->text()
                == QStringLiteral("Done"));
        till.pressPrimaryOf(QStringLiteral("handoverDialog"), QStringLiteral("confirm-hand-over"));
        // Read again: handed over, it leaves the tab.
        POS_TRY_COMPARE(till.titles().size(), 2);
    }

    void theShellShowsThePage()
    {
        SalesOrdersTill till;
        // Declared after the till, so it is destroyed first, while the container it was built with
        // still exists.
        std::unique_ptr<QWidget> page(makeRoutePage(AppRoute::salesOrders, till.container));
        // The cast gives null for another widget type, so this fails if the route leads to a
        // different page.
        QVERIFY(qobject_cast<SalesOrdersPage*>(page.get()));
    }
};

POS_TEST_MAIN(SalesOrdersPageTest)
#include "sales_orders_page_test.moc"
