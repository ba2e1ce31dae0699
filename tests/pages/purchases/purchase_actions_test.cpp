/*
 * Mounts the purchase actions panel in a till window with a fake backend and checks which buttons
 * and amounts it draws for an order, then what a pressed button sends and how the outcome is
 * shown. The order exists twice: the JSON handed to the panel drives the drawing, while the
 * backend keeps its own record, so tests that expect a step to go through give both the same
 * status. A press runs from the button to a dialog in the till window, then to a POST, and ends in
 * a counted change callback, a message bar text, or both.
 */
#include "pages/purchases/purchase_actions.h"
#include "purchase_till.h"

#include <QAbstractButton>

#include "support/test_main.h"

using namespace pos;
using pos::test::PurchaseTill;

namespace {

// Holding all these rights leaves the order's status to decide which buttons appear; tests about a
// missing right pass a shorter list.
const QStringList kManager{
    "procurement:approve", "procurement:create", "procurement:receive", "procurement:pay", "procurement:return"};

// An order the backend holds (po_demo_1), owing on two bills, one returned
// against.
Json billedOrder(const char* status)
{
    // Amounts are in hundredths of a rupee and agree with each other: 100000 billed less 10000
    // returned shows as ₹900.00, and taking off 25000 paid leaves 65000, which is also 25000 +
    // 40000 over the two receipts. The second receipt has no supplier invoice number, which its
    // title must cope with.
    Json po = Json::parse(R"({"id":"po_demo_1","po_number":"PO-0001",
        "billing":{"billed_minor":100000,"returned_minor":10000,"paid_minor":25000,"owed_minor":65000,"overdue":true},
        "receipts":[
          {"id":"grn_a","grn_number":"GRN-0001","supplier_invoice_number":"SB/7","total_minor":60000,"returned_minor":10000,
           "paid_minor":25000,"owed_minor":25000,"due_date":"2025-03-01","payment_state":"overdue"},
          {"id":"grn_b","grn_number":"GRN-0002","total_minor":40000,"paid_minor":0,"owed_minor":40000,
           "due_date":"2025-04-01","payment_state":"unpaid"}]})");
    po["status"] = status;
    return po;
}

// The change callback captures this object's address, so a Panel must stay where it was built; a
// copy would keep its own count that never moves.
struct Panel {
    Panel(PurchaseTill& till, const Json& po)
    {
        panel = new PurchaseActions(
            till.container, po, [this] { ++changes; }, &till.window);
        panel->resize(480, 600);
        panel->show();
    }
    // Looks the button up afresh on each call and gives null when it is absent, which the tests
    // read as "not offered".
    QAbstractButton* button(const char* name) const { return panel->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
    QString text(const char* name) const
    {
        // A missing label reads as empty text, so a comparison with real text fails cleanly
        // instead of dereferencing null.
        auto* label = panel->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    PurchaseActions* panel;
    int changes = 0;
};

} // namespace

// Qt Test runs each private slot as its own test, and each builds its own till, so no backend
// state or count carries over.
class PurchaseActionsTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheBills()
    {
        PurchaseTill till(kManager);
        Panel p(till, billedOrder("RECEIVED"));
        // No status step: no row of them.
        QVERIFY(!p.panel->findChild<QWidget*>(QStringLiteral("purchaseSteps")));
        QVERIFY(p.button("po-pay"));
        QCOMPARE(p.text("purchaseBilledAmount"), QStringLiteral("₹900.00"));
        QCOMPARE(p.text("purchasePaidAmount"), QStringLiteral("₹250.00"));
        QCOMPARE(p.text("purchaseOwedAmount"), QStringLiteral("₹650.00"));
        // The lookup cannot be null here: the text comparison above would already have ended the
        // test. Only the presence of a colour is checked, not which one.
        QVERIFY(
            p.panel->findChild<QLabel*>(QStringLiteral("purchaseOwedAmount"))->styleSheet().contains(QStringLiteral("color")));
        const QList<QLabel*> titles = p.panel->findChildren<QLabel*>(QStringLiteral("purchaseBillTitle"));
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles[0]->text(), QStringLiteral("GRN-0001 · bill SB/7"));
        QCOMPARE(titles[1]->text(), QStringLiteral("GRN-0002"));
        QVERIFY(p.button("po-return-grn_a") && p.button("po-return-grn_b"));
        QVERIFY(!p.panel->findChild<QWidget*>(QStringLiteral("purchaseNoBills")));
    }

    void withoutReceiptsNoTilesAndNoReturns()
    {
        PurchaseTill till({QStringLiteral("procurement:return"), QStringLiteral("procurement:pay")});
        Json po = billedOrder("APPROVED");
        // Only the receipts go; the billing block still says 65000 is owed, which is what keeps
        // the pay button.
        po.erase("receipts");
        Panel p(till, po);
        QCOMPARE(p.text("purchaseNoBills"), QStringLiteral("Nothing received yet. Each delivery becomes the supplier's bill."));
        QVERIFY(!p.panel->findChild<QWidget*>(QStringLiteral("purchaseBilled")));
        // Pay follows what is owed, not the receipts; receiving needs its own right.
        QVERIFY(p.button("po-pay"));
        QVERIFY(!p.button("po-receive"));
    }

    // Approve asks first; the body holds only the cashier, and every control
    // is off until the answer.
    void approveSendsOnceAndDisablesEverything()
    {
        PurchaseTill till(kManager);
        till.setStatus("po_demo_1", "DRAFT");
        Panel p(till, billedOrder("DRAFT"));
        QVERIFY(p.button("po-cancel"));
        QVERIFY(!p.button("po-receive"));
        const std::string path = "/terminal/purchases/po_demo_1/approve";
        // Holds the answer back for 400 ms so the busy state lasts long enough to be seen and
        // every button inspected.
        till.fx.backend.setDelay("POST", path, std::chrono::milliseconds(400));

        QTest::mouseClick(p.button("po-approve"), Qt::LeftButton);
        auto* title = till.opened<QLabel>(QStringLiteral("appDialogTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Approve PO-0001?"));
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogPrimary")));
        POS_TRY_VERIFY(p.panel->isBusy());
        for (QAbstractButton* b : p.panel->findChildren<QAbstractButton*>()) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        // Once the change is counted, busy is checked without waiting, so the panel must have left
        // that state by then.
        POS_TRY_COMPARE(p.changes, 1);
        QVERIFY(!p.panel->isBusy());
        QCOMPARE(till.fx.backend.callCount("POST", path), 1);
        const fakebackend::LoggedRequest sent = till.fx.backend.requestsTo("POST", path)[0];
        // Compares the whole serialised text, so an extra field or another key order fails too.
        QCOMPARE(sent.json().dump(), std::string(R"({"cashier_id":"usr_asha"})"));
        QVERIFY(!sent.header("idempotency-key"));
        QCOMPARE(till.purchase()["status"].get<std::string>(), std::string("APPROVED"));
        QCOMPARE(till.messageBar(), QString());
    }

    void backOutOfAConfirmationSendsNothing()
    {
        PurchaseTill till(kManager);
        Panel p(till, billedOrder("PARTIALLY_RECEIVED"));
        QVERIFY(p.button("po-receive"));
        QTest::mouseClick(p.button("po-close-short"), Qt::LeftButton);
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogCancel")));
        // Waits until the dialog is gone from the window, not merely hidden, before counting
        // requests.
        POS_TRY_VERIFY(!till.window.findChild<QWidget*>(QStringLiteral("confirmStep")));
        QCOMPARE(till.fx.backend.callCount("POST", "/terminal/purchases/po_demo_1/close-short"), 0);
        QCOMPARE(p.changes, 0);
    }

    void cancelSendsTheReason()
    {
        // With the create right alone, cancel is offered on a draft but approve is not.
        PurchaseTill till({QStringLiteral("procurement:create")});
        till.setStatus("po_demo_1", "DRAFT");
        Panel p(till, billedOrder("DRAFT"));
        QVERIFY(!p.button("po-approve"));
        QTest::mouseClick(p.button("po-cancel"), Qt::LeftButton);
        auto* field = till.opened<QLineEdit>(QStringLiteral("askReasonField"));
        QVERIFY(field);
        // The spaces at both ends are typed on purpose: the body must carry "Wrong supplier"
        // without them.
        QTest::keyClicks(field, QStringLiteral("  Wrong supplier "));
        QVERIFY(till.pressIn(QStringLiteral("askReason"), QStringLiteral("appDialogPrimary")));
        POS_TRY_COMPARE(p.changes, 1);
        const Json body = till.fx.backend.requestsTo("POST", "/terminal/purchases/po_demo_1/cancel")[0].json();
        QCOMPARE(body.dump(), std::string(R"({"reason":"Wrong supplier","cashier_id":"usr_asha"})"));
        QCOMPARE(till.purchase()["stock"].get<std::string>(), std::string("cancelled"));
    }

    // A refusal and a lost connection each say why; the order stays as shown.
    void aFailedStepSaysWhy()
    {
        PurchaseTill till(kManager);
        Panel p(till, billedOrder("PARTIALLY_RECEIVED"));
        const std::string path = "/terminal/purchases/po_demo_1/close-short";
        // The forced 409 stands in for the backend's own ruling, so its record needs no status
        // here; the bar must repeat the error's message word for word.
        till.fx.backend.forceAnswer("POST", path, 409, Json::parse(R"({"error":{"message":"The order moved on."}})"));
        QTest::mouseClick(p.button("po-close-short"), Qt::LeftButton);
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogPrimary")));
        POS_TRY_COMPARE(till.messageBar(), QStringLiteral("The order moved on."));
        // The second click needs an enabled button, since Qt drops clicks on a disabled one.
        POS_TRY_VERIFY(p.button("po-close-short")->isEnabled());

        // From here no answer can come at all. The expected text differs from the refusal's, so
        // the old message cannot satisfy the next wait.
        till.fx.backend.stop();
        QTest::mouseClick(p.button("po-close-short"), Qt::LeftButton);
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogPrimary")));
        POS_TRY_COMPARE(till.messageBar(), QStringLiteral("This needs a connection to the server. Try again when online."));
        POS_TRY_VERIFY(!p.panel->isBusy());
        QCOMPARE(p.changes, 0);
    }

    // The office closed it but its answer was lost: the till says it may be
    // done and reads the order again, rather than show it still open.
    void aStepWhoseAnswerIsLostIsReadAgain()
    {
        PurchaseTill till(kManager);
        till.setStatus("po_demo_1", "PARTIALLY_RECEIVED");
        Panel p(till, billedOrder("PARTIALLY_RECEIVED"));
        till.fx.backend.loseAnswers("POST", "/terminal/purchases/po_demo_1/close-short");
        QTest::mouseClick(p.button("po-close-short"), Qt::LeftButton);
        QVERIFY(till.pressIn(QStringLiteral("confirmStep"), QStringLiteral("appDialogPrimary")));
        POS_TRY_COMPARE(till.messageBar(),
            QStringLiteral(
                "No clear answer came from the office, so this may already be done. Look at it again before trying again."));
        // The change is reported although the outcome is unknown, because that is what prompts a
        // fresh read; the two clear failures above leave the count at 0.
        QCOMPARE(p.changes, 1);
        // Exactly one request: a lost answer must not trigger an automatic resend of a step that
        // may already have been applied.
        QCOMPARE(till.fx.backend.requestsTo("POST", "/terminal/purchases/po_demo_1/close-short").size(), std::size_t(1));
    }
};

POS_TEST_MAIN(PurchaseActionsTest)
#include "purchase_actions_test.moc"
