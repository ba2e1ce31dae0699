/*
 * Drives the purchases page and its dialogs against the fake backend, and checks the page's text
 * rules and one detail card without a till. PageTill builds the page from its route on the
 * fixture's container and puts it under the fixture's window, where the inherited helpers look for
 * dialogs and fields. A page test prepares the backend, opens the page, waits for answers to show
 * in the widgets and then compares them with the requests received or the records stored. The page
 * has to be opened before any of PageTill's lookups is used.
 */
#include "core/api/request_failure.h"
#include "features/navigation/app_route.h"
#include "features/purchases/purchases_providers.h"
#include "pages/purchases/create_purchase_dialog.h"
#include "pages/purchases/purchase_detail_card.h"
#include "pages/purchases/purchase_table.h"
#include "pages/purchases/purchases_page_rules.h"
#include "purchase_till.h"
#include "shell/route_pages.h"
#include "utils/fmt.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/form/product_lines_editor.h"
#include "widgets/page/wide_or_stacked.h"

#include <QPointer>
#include <memory>

#include "support/request_failures.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::PurchaseTill;
using pos::test::answered;

namespace {

const std::string kList = "/terminal/purchases";

// Every procurement right used by the tests that work an order; other tests sign in with fewer to
// see what the page withholds.
const QStringList kProcurementRights{
    "procurement:approve", "procurement:create", "procurement:receive", "procurement:pay", "procurement:return"};

Product pagePick(const char* id, const char* name)
{
    Product p;
    p.variantId = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    return p;
}

struct PageTill : PurchaseTill {
    explicit PageTill(const QStringList& permissions, bool fakeClock = false) : PurchaseTill(permissions, fakeClock) { }

    // Call this before the lookups below, which go through the page pointer without checking it.
    // Answers to forced or delayed requests have to be arranged earlier, as the page may start
    // reading once it is built.
    void open()
    {
        page.reset(makeRoutePage(AppRoute::purchases, container));
        page->setParent(&window);
        page->resize(1280, 720);
        page->show();
    }
    PurchaseTable* table() const { return page->findChild<PurchaseTable*>(QStringLiteral("purchasesTable")); }
    int rows() const { return table()->model()->rowCount(); }
    // The card is looked up by name on every call, because a refresh replaces it. With no card the
    // result is an empty string, so a wait on this simply tries again.
    QString shownId() const
    {
        auto* card = page->findChild<PurchaseDetailCard*>(QStringLiteral("purchaseDetailCard"));
        return card ? card->purchaseId() : QString();
    }
    QString text(const char* name) const
    {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    QAbstractButton* button(const char* name) const { return page->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
    void press(const char* name)
    {
        QAbstractButton* b = nullptr;
        // The button is searched for on each try, as it may appear only after a read. The
        // assignment inside the condition leaves in b the one that was found enabled.
        POS_TRY_VERIFY((b = button(name)) && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void tapRow(int row)
    {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport; sent
        // to the table itself it would be off by the header's height.
        const QRect at = table()->visualRect(table()->model()->index(row, 2));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at.center());
    }

    // The page has two owners, this pointer and its Qt parent. As a member of the derived struct
    // it is destroyed before the window in the base, and a deleted child leaves its parent's list,
    // so it is freed once.
    std::unique_ptr<QWidget> page;
};

} // namespace

class PurchasesPageTest : public QObject {
    Q_OBJECT

private slots:
    void itemAmountHeldNotWrapped()
    {
        // The largest quantity and cost an answer may carry: their product
        // is past 64 bits and is held at the limit, as the total is.
        Purchase purchase;
        // A quantity of 10^9 times a cost of 10^12 is 10^21, while a signed 64-bit number ends
        // near 9.2 * 10^18. The expected text is that limit divided by 100 for rupees.
        purchase.id = QStringLiteral("po_big");
        purchase.items = {PurchaseItem{"Steel", "ST", 1'000'000'000, 1'000'000'000'000}};
        PurchaseDetailCard card(purchase, nullptr);
        const QString held = Fmt::rupees(double(std::numeric_limits<qint64>::max()) / 100.0);
        bool shown = false;
        for (const QLabel* l : card.findChildren<QLabel*>()) {
            // Labels are matched by text, so the test doesn't depend on where in the card the
            // amount stands.
            shown = shown || l->text() == held;
        }
        QVERIFY2(shown, qPrintable(held));
    }

    void sharesAndCounts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // 1 of 3 is 33.3 and rounds down, 2 of 3 is 66.7 and rounds up, and 1 of 8 is exactly 12.5
        // and becomes 13. A total of zero has to give 0% without dividing by it. One order takes
        // the singular.
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << "1 order (33%)";
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << "2 orders (67%)";
        QTest::newRow("1 of 8, a half rounds up") << qint64(1) << qint64(8) << "1 order (13%)";
        QTest::newRow("none at all") << qint64(0) << qint64(0) << "0 orders (0%)";
    }
    void sharesAndCounts()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(purchasespage::shareText(count, total), text);
        QCOMPARE(purchasespage::ordersText(1), QStringLiteral("1 purchase order"));
        QCOMPARE(purchasespage::ordersText(0), QStringLiteral("0 purchase orders"));
    }

    void listTexts()
    {
        const QString off = QStringLiteral("Purchases are not switched on for this business.");
        const QString online = QStringLiteral("Purchases load when the till is online.");
        // A 403 gives the switched-off text whatever the last argument is. Another status, or a
        // failure with no answer at all, reads as being offline. Without a failure the last
        // argument decides between still loading and nothing found.
        QCOMPARE(purchasespage::listMessage(true, answered(403), false), off);
        QCOMPARE(purchasespage::listMessage(true, answered(403), true), off);
        QCOMPARE(purchasespage::listMessage(true, answered(500), false), online);
        QCOMPARE(purchasespage::listMessage(true, {}, false), online);
        QCOMPARE(purchasespage::listMessage(false, {}, false), QStringLiteral("Loading purchases…"));
        QCOMPARE(purchasespage::listMessage(false, {}, true), QStringLiteral("No purchase orders match."));
    }

    void listsAndShowsTheFirstOrder()
    {
        // This user may only receive: the create button is hidden, while the first order still
        // offers its receive button. Nothing has been tapped, so the page itself chose that order.
        PageTill till({QStringLiteral("procurement:receive")});
        till.open();
        POS_TRY_COMPARE(till.rows(), 2);
        POS_TRY_COMPARE(till.shownId(), QStringLiteral("po_demo_1"));
        QVERIFY(!till.button("purchasesCreate")->isVisible());
        QCOMPARE(till.text("purchaseTileReceivedCaption"), QStringLiteral("0 orders (0%)"));
        QCOMPARE(till.text("purchaseTilePendingCaption"), QStringLiteral("2 orders (100%)"));
        QVERIFY(till.page->findChild<QWidget*>(QStringLiteral("purchaseDelivery")));
        QVERIFY(till.button("po-receive"));
        till.tapRow(1);
        POS_TRY_COMPARE(till.shownId(), QStringLiteral("po_demo_2"));
        // Side by side with 1100 by 720 above the status bar, and lower while
        // the panes get their least height under the header.
        auto* body = till.page->findChild<WideOrStacked*>(QStringLiteral("purchasesBody"));
        QVERIFY(body->isSideBySide());
        till.page->resize(1280, 500);
        POS_TRY_VERIFY(!body->isSideBySide());
        // The page's height less the body's is what the parts around the body take up. If the body
        // had 420 of the 500, those parts take 80 and the page becomes 800, which leaves the body
        // exactly 720.
        till.page->resize(1100, 720 + till.page->height() - body->height());
        POS_TRY_VERIFY(body->isSideBySide());
        // One pixel under the 1100 width is enough to stack the panes.
        till.page->resize(1099, 900);
        POS_TRY_VERIFY(!body->isSideBySide());
    }

    void typingSettlesIntoOneRequest()
    {
        // The second argument puts the search delay on the fixture's clock, so time passes only
        // where the test advances it.
        PageTill till({}, true);
        till.open();
        POS_TRY_COMPARE(till.rows(), 2);
        // Counted after the first list has arrived, so the opening read isn't mistaken for a
        // search.
        const int before = till.fx.backend.callCount("GET", kList);
        auto* search = till.page->findChild<QLineEdit*>(QStringLiteral("purchasesSearch"));
        search->setFocus();
        for (const QChar ch : QStringLiteral("0002")) {
            QTest::keyClicks(search, QString(ch));
            till.fx.clock.advanceMs(200);
        }
        // By now 800 ms have passed since the first key but only 200 since the last. A delay that
        // wasn't restarted by each key would already have sent a request.
        QCOMPARE(till.fx.backend.callCount("GET", kList), before);
        // This brings the time since the last key to 300 ms, when the one request goes out with
        // the whole text.
        till.fx.clock.advanceMs(100);
        POS_TRY_COMPARE(till.rows(), 1);
        QCOMPARE(till.fx.backend.callCount("GET", kList), before + 1);
        QCOMPARE(till.fx.backend.requestsTo("GET", kList).back().queryValue("q"), std::optional<std::string>("0002"));
        // The order shown before is no longer listed, so the detail moves to the one that is left.
        POS_TRY_COMPARE(till.shownId(), QStringLiteral("po_demo_2"));
    }

    void aSwitchedOffFeatureIsToldApart()
    {
        PageTill till({});
        till.fx.backend.forceAnswer("GET", kList, 403, Json::parse(R"({"error":{"message":"No."}})"), -1);
        till.open();
        POS_TRY_COMPARE(till.table()->message(), QStringLiteral("Purchases are not switched on for this business."));
        // With no order to show, a prompt takes the place of the detail card.
        QVERIFY(till.page->findChild<QWidget*>(QStringLiteral("purchasesSelectPrompt")));
    }

    void aServerErrorReadsAsOffline()
    {
        PageTill till({});
        till.fx.backend.forceAnswer("GET", kList, 500, Json::parse(R"({"error":{"message":"Boom."}})"), -1);
        till.open();
        POS_TRY_COMPARE(till.table()->message(), QStringLiteral("Purchases load when the till is online."));
    }

    // The manager's day: raise an order, approve it, take the delivery, pay
    // its bill; the page shows each step as the backend reports it.
    // A refresh that replaces the detail panel leaves a dialog opened from
    // it, and what was typed there, as it was.
    void aRefreshKeepsAnOpenDialog()
    {
        PageTill till(kProcurementRights);
        till.open();
        POS_TRY_COMPARE(till.shownId(), QStringLiteral("po_demo_1"));
        till.press("po-receive");
        QVERIFY(till.opened(QStringLiteral("receiveGoodsDialog")));
        till.type(QStringLiteral("recv-po_demo_1_l1"), QStringLiteral("7"));
        auto* panel = till.page->findChild<PurchaseDetailCard*>(QStringLiteral("purchaseDetailCard"));
        // A QPointer turns null when its widget is destroyed. That is how the test knows the panel
        // was really replaced and not just updated, before it looks at the dialog again.
        const QPointer<QWidget> oldPanel(panel);
        till.fx.backend.update([](fakebackend::BackendState& s) {
            for (Json& p : s.purchases) {
                if (p.value("id", "") == "po_demo_1") {
                    p["notes"] = "Call before delivery";
                }
            }
        });
        readPurchasesAgain(till.container, QStringLiteral("po_demo_1"));
        POS_TRY_VERIFY(!oldPanel);
        auto* dialog = till.opened(QStringLiteral("receiveGoodsDialog"));
        QVERIFY(dialog);
        // The 7 typed before the refresh is still there, so the dialog wasn't filled again from
        // the order just read.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("recv-po_demo_1_l1"))->text(), QStringLiteral("7"));
    }

    // A receipt whose answer was lost, closed after the question: the page
    // reads the order again, so the next receipt starts from what the office
    // booked instead of from the old quantities.
    void aClosedUnknownReceiptReadsTheOrderAgain()
    {
        PageTill till(kProcurementRights);
        till.open();
        POS_TRY_COMPARE(till.shownId(), QStringLiteral("po_demo_1"));
        till.press("po-receive");
        QVERIFY(till.opened(QStringLiteral("receiveGoodsDialog")));
        till.type(QStringLiteral("recv-po_demo_1_l1"), QStringLiteral("5"));
        // Zero on the second line leaves the 5 of the first as the only goods in this receipt.
        till.type(QStringLiteral("recv-po_demo_1_l2"), QStringLiteral("0"));
        // The backend still books the receipt and only its answer goes missing, as the stored
        // quantity at the end of the test shows.
        till.fx.backend.loseAnswers("POST", "/terminal/purchases/po_demo_1/receive");
        QVERIFY(till.pressIn(QStringLiteral("receiveGoodsDialog"), QStringLiteral("save-receipt")));
        auto* dialog = till.opened<AppDialog>(QStringLiteral("receiveGoodsDialog"));
        POS_TRY_VERIFY(dialog->error().startsWith(QStringLiteral("The office may already have this. Press Receive again")));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Cancelling after an unknown outcome doesn't close the dialog at once; it asks first, and
        // the primary button of that question closes it.
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogPrimary")));
        POS_TRY_VERIFY(!till.window.findChild<QWidget*>(QStringLiteral("receiveGoodsDialog")));

        // The bill's title can appear only once the order has been read again. Waiting for it
        // keeps the next press from opening the dialog on the old quantities.
        POS_TRY_VERIFY(till.text("purchaseBillTitle").startsWith(QStringLiteral("GRN-0001")));
        till.press("po-receive");
        QVERIFY(till.opened(QStringLiteral("receiveGoodsDialog")));
        // The field starts at the 15 still to come after the 5 that were booked.
        QCOMPARE(till.window.findChild<QLineEdit*>(QStringLiteral("recv-po_demo_1_l1"))->text(), QStringLiteral("15"));
        QCOMPARE(till.purchase()["items"][0]["received_quantity"].get<int>(), 5);
    }

    void anOrderFromDraftToPaid()
    {
        // Follows one order through the whole page. Each button is waited for before it is
        // pressed, since the step before has to reach the backend and be read back first. The 10
        // pieces at 24.50 entered below give the 245.00 that is later owed and then paid.
        PageTill till(kProcurementRights);
        till.open();
        POS_TRY_COMPARE(till.rows(), 2);

        till.press("purchasesCreate");
        auto* dialog = till.opened<CreatePurchaseDialog>(QStringLiteral("createPurchaseDialog"));
        QVERIFY(dialog);
        POS_TRY_VERIFY(dialog->findChild<QWidget*>(QStringLiteral("po-supplier"))->isEnabled());
        dialog->chooseSupplier(0);
        dialog->linesEditor()->choose(pagePick("var_salt_1kg", "Tata Salt 1 kg"));
        // Widgets handed to deleteLater linger until the event loop runs. Flushing them now keeps
        // the lookup by name from finding a line field that is about to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("10"));
        till.type(QStringLiteral("line-price-0"), QStringLiteral("24.50"));
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("save-po")), Qt::LeftButton);

        // The new order is the one shown, and the list was read again.
        POS_TRY_COMPARE(till.rows(), 3);
        // The backend appends new orders, so the last one is this one. It is read after the third
        // row shows, when the order is certain to be stored.
        const std::string id = till.fx.backend.snapshot().purchases.back()["id"].get<std::string>();
        const QString newId = toQt(id);
        POS_TRY_COMPARE(till.shownId(), newId);
        QCOMPARE(
            till.text("purchaseNoBills"), QStringLiteral("Nothing received yet. Each delivery becomes the supplier's bill."));

        till.press("po-approve");
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogPrimary")));
        POS_TRY_VERIFY(till.button("po-receive"));

        till.press("po-receive");
        QVERIFY(till.opened(QStringLiteral("receiveGoodsDialog")));
        // Only the invoice number is typed. The quantities stay as the dialog proposes them, which
        // is the full 10, so the bill comes to the whole order.
        till.type(QStringLiteral("recv-invoice"), QStringLiteral("SB/42"));
        QVERIFY(till.pressIn(QStringLiteral("receiveGoodsDialog"), QStringLiteral("save-receipt")));
        POS_TRY_VERIFY(till.button("po-pay"));
        QCOMPARE(till.text("purchaseOwedAmount"), QStringLiteral("₹245.00"));
        // The first 15 characters are exactly the number, the separator and the word; what follows
        // in the title isn't compared.
        QCOMPARE(till.text("purchaseBillTitle").left(15), QStringLiteral("GRN-0001 · bill"));

        till.press("po-pay");
        QVERIFY(till.opened(QStringLiteral("payBillsDialog")));
        till.type(QStringLiteral("pay-reference"), QStringLiteral("UTR 8812"));
        QVERIFY(till.pressIn(QStringLiteral("payBillsDialog"), QStringLiteral("save-payment")));
        POS_TRY_COMPARE(till.text("purchaseOwedAmount"), QStringLiteral("₹0.00"));
        // Once nothing is owed the pay button is gone, not merely disabled.
        QVERIFY(!till.button("po-pay"));
        QCOMPARE(till.text("purchasePaidAmount"), QStringLiteral("₹245.00"));
        QCOMPARE(till.purchase(id)["payment"].get<std::string>(), std::string("paid"));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here or the test won't link.
POS_TEST_MAIN(PurchasesPageTest)
#include "purchases_page_test.moc"
