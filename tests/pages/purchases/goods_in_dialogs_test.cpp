/*
 * Drives the receive, return and pay dialogs with key presses and mouse clicks against a fake
 * backend, then checks the requests that arrived there and the state they left. Each test builds
 * its own GoodsInTill, seeds it, and hands its window to a dialog's open call as the parent.
 * PendingTask holds the task that open returns while the test types and clicks, and its optional
 * Json is what the dialog's caller would get. Forced or lost answers have to be set up before the
 * press they are meant for, and the task has to end before its value is read.
 */
#include "features/labels/label_requests.h"
#include "pages/purchases/pay_bills_dialog.h"
#include "pages/purchases/receive_goods_dialog.h"
#include "pages/purchases/return_goods_dialog.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "widgets/controls/busy_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace pos;
using pos::test::PendingTask;
using pos::test::TillFixture;

namespace {

const std::string kReceive = "/terminal/purchases/po_demo_1/receive";
const std::string kPay = "/terminal/purchases/po_demo_1/payments";
const std::string kLabelRequests = "/terminal/label-requests";

// A till with a signed-in cashier and a shown window for the dialogs. The helpers look widgets up
// by object name under that window, so renaming a widget in a dialog breaks these tests at run
// time, not at compile time.
struct GoodsInTill : TillFixture {
    GoodsInTill()
    {
        fx.signIn();
        // The cashier is given barcodes:print alone. The dialogs open and book here without any
        // purchase permission, so these tests say nothing about who may reach them.
        signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {QStringLiteral("barcodes:print")}));
        window.resize(1024, 600);
        window.show();
    }

    // Searches a snapshot taken at the call and returns a copy, so a test that wants the order
    // after a booking has to call again. An unknown id gives a null Json instead of a failure.
    Json purchase(const std::string& id = "po_demo_1") const
    {
        for (const Json& p : fx.backend.snapshot().purchases) {
            if (p.value("id", "") == id) {
                return p;
            }
        }
        return Json();
    }

    // A receipt of the first demo order: 10 of salt (owing 24,000 paise,
    // 1 gone back) and 2 phones; and one of nothing left to return.
    void addReceipts()
    {
        // The order of the two pushes counts: tests read goodsReceipts[0] as grn_a and
        // goodsReceipts[1] as grn_b.
        fx.backend.update([](fakebackend::BackendState& s) {
            s.goodsReceipts.push_back(Json::parse(R"({"id":"grn_a","grn_number":"GRN-0100","purchase_id":"po_demo_1",
                "owed_minor":100000,"due_date":"2025-04-01","supplier_invoice_number":null,"items":[
                {"id":"grn_a_1","name":"Tata Salt 1kg","quantity":10,"returned_quantity":1,"landed_unit_cost_minor":2400},
                {"id":"grn_a_2","name":"Redmi 13C 4/128","quantity":2,"landed_unit_cost_minor":899900,
                 "serial_numbers":["IMEI1","IMEI2"]}]})"));
            // Both pieces have gone back (2 of 2), yet 25050 paise are still owed. One receipt
            // therefore serves the test with nothing to return and the test that pays two bills.
            s.goodsReceipts.push_back(Json::parse(R"({"id":"grn_b","grn_number":"GRN-0101","purchase_id":"po_demo_1",
                "owed_minor":25050,"due_date":"2025-03-01","supplier_invoice_number":"SB/77","items":[
                {"id":"grn_b_1","name":"Tata Salt 1kg","quantity":2,"returned_quantity":2,"landed_unit_cost_minor":2400}]})"));
        });
    }

    // Searches again on each round, because a dialog may build its widgets some time after open
    // was called. Gives nullptr when the time runs out, also when the name exists but the widget
    // is not a W, so the caller has to check the result before using it.
    template <class W = QWidget>
    W* opened(const QString& name)
    {
        W* found = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            found = window.findChild<W*>(name);
            return found && found->isVisible();
        }, pos::test::kWaitMs);
        return shown ? found : nullptr;
    }

    // Replaces the whole text by key events, so the field's own input handling runs as it does for
    // a cashier. A failed QVERIFY2 leaves only this helper; the calling test runs on with the
    // failure recorded.
    void type(const QString& name, const QString& text)
    {
        auto* edit = window.findChild<QWidget*>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(edit)) {
            line->selectAll();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) {
            plain->selectAll();
        }
        // The Delete key clears the selection even when the new text is empty. Then keyClicks
        // sends nothing, and the field would otherwise keep its old value.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Looks the label up at each call, so a waiting comparison sees the present text. A dialog
    // must already be open, because the label is used without a null check.
    QString errorText() { return window.findChild<QLabel*>(QStringLiteral("appDialogError"))->text(); }

    // Members go before the base class, so the window and the dialogs still parented to it are
    // destroyed while the fixture's container and backend still exist.
    QWidget window;
};

} // namespace

// Qt Test runs each private slot as a test of its own. No state passes between them, since each
// makes a new till on its stack.
class GoodsInDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void receiveBooksOnceAndClosesWithTheOrder()
    {
        GoodsInTill till;
        // The watch is held to the end of the test and its first read is waited for. The count of
        // 2 at the end can then only come from a read made after the booking.
        const auto labels = till.container.watch(labelRequestsProvider);
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", kLabelRequests), 1);
        PendingTask<std::optional<Json>> task(ReceiveGoodsDialog::open(&till.window, till.container, till.purchase()));
        auto* save = till.opened<BusyButton>(QStringLiteral("save-receipt"));
        QVERIFY(save);
        QCOMPARE(till.window.findChild<QLineEdit*>(QStringLiteral("recv-po_demo_1_l1"))->text(), QStringLiteral("20"));

        // Every line pre-filled: the phones need their three serials.
        QTest::mouseClick(save, Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("Redmi 13C 4/128: scan or type 3 serial numbers / IMEIs."));
        // Commas, double blanks and a trailing comma all separate serials, and empty pieces are
        // dropped: this text has to give exactly A1, A2 and A3, the three the line asks for.
        till.type(QStringLiteral("recv-serials-po_demo_1_l2"), QStringLiteral("A1, A2  A3,"));
        till.type(QStringLiteral("recv-invoice"), QStringLiteral(" SB/901 "));
        // Typed in rupees with a grouping comma and one decimal: 1,250.5 becomes 1250.50, sent as
        // 125050 paise. The blanks around the invoice number above are trimmed in the same
        // request.
        till.type(QStringLiteral("recv-freight"), QStringLiteral("1,250.5"));
        QTest::mouseClick(save, Qt::LeftButton);
        // The second press comes before the answer to the first is waited for. It must not send
        // anything, which the count of one POST below proves.
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QCOMPARE(till.fx.backend.callCount("POST", kReceive), 1);
        const Json body = till.fx.backend.requestsTo("POST", kReceive)[0].json();
        QCOMPARE(body["lines"][1]["serial_numbers"].dump(), std::string(R"(["A1","A2","A3"])"));
        QCOMPARE(body["additional_costs_minor"].get<long long>(), 125050);
        QCOMPARE(body["supplier_invoice_number"].get<std::string>(), std::string("SB/901"));
        QVERIFY(body.contains("cashier_id"));
        const std::optional<Json> closed = task.value();
        QVERIFY(closed);
        QCOMPARE((*closed)["id"].get<std::string>(), std::string("po_demo_1"));
        // All 20 packs and all 3 phones were booked, so the order in the answer counts as received
        // in full.
        QCOMPARE((*closed)["stock"].get<std::string>(), std::string("received"));
        // The labels waiting to print are read again.
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", kLabelRequests), 2);
    }

    // A refusal booked nothing: the labels stay, the form stays editable,
    // and the corrected attempt goes under a new key.
    void aRefusalMakesANewKey()
    {
        GoodsInTill till;
        const auto labels = till.container.watch(labelRequestsProvider);
        POS_TRY_COMPARE(till.fx.backend.callCount("GET", kLabelRequests), 1);
        // The forced refusal is used up by the first POST. The second one reaches the fake
        // backend's normal booking without anything being reset.
        till.fx.backend.forceAnswer("POST", kReceive, 422, Json::parse(R"({"error":{"message":"Bill SB/1 is in use."}})"));
        PendingTask<std::optional<Json>> task(ReceiveGoodsDialog::open(&till.window, till.container, till.purchase()));
        auto* save = till.opened<BusyButton>(QStringLiteral("save-receipt"));
        // With no phones received the form asks for no serials, so the press gets past the form's
        // own checks and reaches the backend.
        till.type(QStringLiteral("recv-po_demo_1_l2"), QStringLiteral("0"));
        QTest::mouseClick(save, Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("Bill SB/1 is in use."));
        QCOMPARE(till.fx.backend.callCount("GET", kLabelRequests), 1);
        auto* qty = till.window.findChild<QLineEdit*>(QStringLiteral("recv-po_demo_1_l1"));
        QVERIFY(qty->isEnabled());
        till.type(QStringLiteral("recv-po_demo_1_l1"), QStringLiteral("5"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QVERIFY(task.value());
        const auto sent = till.fx.backend.requestsTo("POST", kReceive);
        QCOMPARE(sent.size(), std::size_t(2));
        // An idempotency key stands for one body. The corrected form sends 5 where the refused one
        // sent the pre-filled 20, so it needs a key of its own.
        QVERIFY(sent[0].header("idempotency-key") != sent[1].header("idempotency-key"));
        QCOMPARE(sent[1].json()["lines"][0]["quantity"].get<int>(), 5);
    }

    // The answer was lost after the backend booked it: the fields lock and
    // the retry repeats key and body, so the stock goes in once.
    void anUnknownOutcomeRepeatsTheSameBooking()
    {
        GoodsInTill till;
        till.fx.backend.loseAnswers("POST", kReceive);
        PendingTask<std::optional<Json>> task(ReceiveGoodsDialog::open(&till.window, till.container, till.purchase()));
        auto* save = till.opened<BusyButton>(QStringLiteral("save-receipt"));
        till.type(QStringLiteral("recv-po_demo_1_l2"), QStringLiteral("0"));
        till.type(QStringLiteral("recv-po_demo_1_l1"), QStringLiteral("4"));
        QTest::mouseClick(save, Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("The office may already have this. Press Receive again: it is sent with the same reference and cannot be recorded twice."));
        // The idle state is waited for separately from the message, because the next click has to
        // land on a button that takes it.
        POS_TRY_VERIFY(!save->isBusy());
        QVERIFY(!till.window.findChild<QLineEdit*>(QStringLiteral("recv-po_demo_1_l1"))->isEnabled());
        QVERIFY(!till.window.findChild<QLineEdit*>(QStringLiteral("recv-invoice"))->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QVERIFY(task.value());
        const auto sent = till.fx.backend.requestsTo("POST", kReceive);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
        // Compares the raw bytes, not the parsed values, so even a change in field order or number
        // format between the two attempts would fail.
        QCOMPARE(sent[0].body, sent[1].body);
        QCOMPARE(till.fx.backend.snapshot().goodsReceipts.size(), std::size_t(1));
        // Two requests arrived with 4 packs each. Had the second been booked as well, this would
        // read 8.
        QCOMPARE(till.purchase()["items"][0]["received_quantity"].get<int>(), 4);
    }

    // Booked, whatever the answer holds: the caller must read again.
    void anAnswerWithoutTheOrderStillCloses()
    {
        GoodsInTill till;
        till.fx.backend.forceAnswer("POST", kReceive, 200, Json{{"ok", true}});
        PendingTask<std::optional<Json>> task(ReceiveGoodsDialog::open(&till.window, till.container, till.purchase()));
        auto* save = till.opened<BusyButton>(QStringLiteral("save-receipt"));
        till.type(QStringLiteral("recv-po_demo_1_l2"), QStringLiteral("0"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        // The dialog hands on whatever body came with the 200, although it holds no order. An
        // empty optional here would tell the caller that there is nothing to read again.
        QVERIFY(task.value() == std::optional<Json>(Json{{"ok", true}}));
    }

    void cancelClosesWithNothing()
    {
        GoodsInTill till;
        PendingTask<std::optional<Json>> task(ReceiveGoodsDialog::open(&till.window, till.container, till.purchase()));
        auto* cancel = till.opened(QStringLiteral("appDialogCancel"));
        // An emptied quantity is not taken as 0. The form refuses it and names the range, whose
        // upper end is the 20 packs still open on the order.
        till.type(QStringLiteral("recv-po_demo_1_l1"), QString());
        QTest::mouseClick(till.window.findChild<QWidget*>(QStringLiteral("save-receipt")), Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("Tata Salt 1kg: enter 0 to 20."));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QVERIFY(!task.value());
        QCOMPARE(till.fx.backend.callCount("POST", kReceive), 0);
    }

    void returnLoadsTheReceiptAndSendsBack()
    {
        GoodsInTill till;
        till.addReceipts();
        PendingTask<std::optional<Json>> task(ReturnGoodsDialog::open(&till.window, till.container, QStringLiteral("grn_a")));
        auto* qty = till.opened<QLineEdit>(QStringLiteral("ret-grn_a_1"));
        QVERIFY(qty);
        // A return starts from nothing, unlike the receive form, which starts from the full open
        // quantity. Pressing at once therefore has to be refused.
        QCOMPARE(qty->text(), QStringLiteral("0"));
        QCOMPARE(till.window.findChild<QLabel*>(QStringLiteral("appDialogTitle"))->text(),
            QStringLiteral("Return goods from GRN-0100"));
        auto* save = till.window.findChild<BusyButton*>(QStringLiteral("save-return"));
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("Return at least one piece."));
        // The quantity is checked before the reason: once 2 pieces are entered, the message moves
        // on to the missing reason. One piece had gone back earlier, so the receipt ends at 1 + 2
        // = 3.
        till.type(QStringLiteral("ret-grn_a_1"), QStringLiteral("2"));
        QTest::mouseClick(save, Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("Say why the goods go back."));
        till.type(QStringLiteral("ret-reason"), QStringLiteral("Damaged in transit"));
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        // The value handed back is the purchase order, not the receipt that was returned from.
        QCOMPARE((*task.value())["id"].get<std::string>(), std::string("po_demo_1"));
        const std::string path = "/terminal/goods-receipts/grn_a/returns";
        QCOMPARE(till.fx.backend.callCount("POST", path), 1);
        QCOMPARE(
            till.fx.backend.requestsTo("POST", path)[0].json()["reason"].get<std::string>(), std::string("Damaged in transit"));
        QVERIFY(till.fx.backend.requestsTo("POST", path)[0].header("idempotency-key"));
        QCOMPARE(till.fx.backend.snapshot().goodsReceipts[0]["items"][0]["returned_quantity"].get<int>(), 3);
    }

    void returnOfAReceiptWithNothingLeft()
    {
        GoodsInTill till;
        till.addReceipts();
        PendingTask<std::optional<Json>> task(ReturnGoodsDialog::open(&till.window, till.container, QStringLiteral("grn_b")));
        QVERIFY(till.opened(QStringLiteral("returnGoodsNone")));
        // The button stays in place but is disabled, which leaves Cancel as the way to end the
        // task, with an empty result.
        QVERIFY(!till.window.findChild<QWidget*>(QStringLiteral("save-return"))->isEnabled());
        QTest::mouseClick(till.window.findChild<QWidget*>(QStringLiteral("appDialogCancel")), Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QVERIFY(!task.value());
    }

    void returnOfAReceiptThatDoesNotLoad()
    {
        GoodsInTill till;
        // No receipts are seeded, so the backend has no grn_x. The dialog still opens and shows
        // the failure, and Cancel has to end the task, or the caller would wait for ever.
        PendingTask<std::optional<Json>> task(ReturnGoodsDialog::open(&till.window, till.container, QStringLiteral("grn_x")));
        QVERIFY(till.opened(QStringLiteral("returnGoodsDialog")));
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("The goods receipt was not found."));
        QVERIFY(!till.window.findChild<QWidget*>(QStringLiteral("save-return"))->isEnabled());
        QTest::mouseClick(till.window.findChild<QWidget*>(QStringLiteral("appDialogCancel")), Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
    }

    void payOffersEveryOpenBillInFull()
    {
        GoodsInTill till;
        till.addReceipts();
        // The dialog fills its fields from these bills, handed over by the caller, while the
        // payment is booked against the receipts seeded above. Ids and owed amounts have to agree
        // in both places.
        const QList<Json> bills
            = {Json::parse(R"({"id":"grn_a","grn_number":"GRN-0100","owed_minor":100000,"due_date":"2025-04-01"})"),
                Json::parse(R"({"id":"grn_b","grn_number":"GRN-0101","supplier_invoice_number":"SB/77","owed_minor":25050,)"
                            R"("due_date":"2025-03-01","payment_state":"overdue"})")};
        PendingTask<std::optional<Json>> task(
            PayBillsDialog::open(&till.window, till.container, QStringLiteral("po_demo_1"), QStringLiteral("PO-0001"), bills));
        auto* pay = till.opened<BusyButton>(QStringLiteral("save-payment"));
        QVERIFY(pay);
        QCOMPARE(till.window.findChild<QLineEdit*>(QStringLiteral("pay-grn_a"))->text(), QStringLiteral("1000.00"));
        QCOMPARE(till.window.findChild<QLineEdit*>(QStringLiteral("pay-grn_b"))->text(), QStringLiteral("250.50"));
        // The button adds up the fields: 100000 + 25050 = 125050 paise, shown with a grouping
        // comma that the fields themselves leave out.
        QCOMPARE(pay->text(), QStringLiteral("Pay ₹1,250.50"));

        // Cleared amounts leave nothing to pay.
        till.type(QStringLiteral("pay-grn_a"), QString());
        till.type(QStringLiteral("pay-grn_b"), QString());
        QVERIFY(!pay->isEnabled());
        till.type(QStringLiteral("pay-grn_a"), QStringLiteral("1000.00"));
        till.type(QStringLiteral("pay-grn_b"), QStringLiteral("250.50"));
        // The amounts alone decide whether the button is enabled. The missing reference is found
        // only on the press, which gives the cashier a message instead of a dead button.
        QVERIFY(pay->isEnabled());
        QTest::mouseClick(pay, Qt::LeftButton);
        POS_TRY_COMPARE(till.errorText(), QStringLiteral("Enter the reference (UTR, card slip …)."));
        till.type(QStringLiteral("pay-reference"), QStringLiteral("UTR998"));
        QTest::mouseClick(pay, Qt::LeftButton);
        QTest::mouseClick(pay, Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QVERIFY(task.value());
        QCOMPARE(till.fx.backend.callCount("POST", kPay), 1);
        const Json body = till.fx.backend.requestsTo("POST", kPay)[0].json();
        QCOMPARE(body["amount_minor"].get<long long>(), 125050);
        QCOMPARE(body["method"].get<std::string>(), std::string("BANK_TRANSFER"));
        QCOMPARE(body["reference"].get<std::string>(), std::string("UTR998"));
        // One payment covers both bills, with an allocation for each, instead of one payment per
        // bill.
        QCOMPARE(body["allocations"].size(), std::size_t(2));
        QCOMPARE(till.fx.backend.snapshot().goodsReceipts[1]["owed_minor"].get<long long>(), 0);
    }

    void payWithNothingOwed()
    {
        GoodsInTill till;
        // A bill with 0 owed is not offered, so the dialog shows its empty state just as it would
        // for a list without open bills.
        PendingTask<std::optional<Json>> task(PayBillsDialog::open(&till.window, till.container, QStringLiteral("po_demo_1"),
            QStringLiteral("PO-0001"), {Json::parse(R"({"id":"g","grn_number":"GRN-1","owed_minor":0})")}));
        QVERIFY(till.opened(QStringLiteral("payBillsNone")));
        QVERIFY(!till.window.findChild<QWidget*>(QStringLiteral("save-payment"))->isEnabled());
        QTest::mouseClick(till.window.findChild<QWidget*>(QStringLiteral("appDialogCancel")), Qt::LeftButton);
        QVERIFY(task.wait(pos::test::kWaitMs));
        QVERIFY(!task.value());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below; without it the program does not link.
POS_TEST_MAIN(GoodsInDialogsTest)
#include "goods_in_dialogs_test.moc"
