/*
 * Drives the account form and the payment dialog as a cashier would, by typing, picking and
 * clicking, against a till with a test backend. Each test builds its own WholesaleTill, opens a
 * dialog, acts on widgets found by object name, then checks both the text on screen and the
 * requests the backend received. The dialog's result arrives through a task that is awaited last.
 * Much of this is about retries: a new account or a receipt repeats its idempotency key, while a
 * change to an account carries none because it only sets values.
 */
#include "pages/wholesale/account_form_dialog.h"
#include "pages/wholesale/record_payment_dialog.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/dropdown.h"

#include <QLabel>
#include <QMenu>
#include <QTest>

#include "wholesale_till.h"

#include "support/test_main.h"

using namespace pos;
using pos::test::WholesaleTill;

namespace {

// One account's path is this plus its id, and its payments go to "/receipts" below that.
const std::string kAccounts = "/terminal/customer-accounts";

// A dialog opened over the till's window, with its closing awaited.
template <class D>
struct Opened {
    // Not owned here. The tests stop using it once closing has been awaited, because the dialog
    // has finished by then.
    D* dialog = nullptr;
    // Gives the saved JSON, or nothing when the dialog is cancelled. It is optional only so that
    // it can be filled after construction, and it is moved out when awaited, so it can be awaited
    // once.
    std::optional<QCoro::Task<std::optional<Json>>> closing;
};

// Without an account the form adds a new one; with an account it changes that one.
Opened<AccountFormDialog> openForm(WholesaleTill& till, std::optional<Json> account = std::nullopt)
{
    Opened<AccountFormDialog> o;
    // A QCoro task starts running as soon as it is called, so the dialog is opened by this line
    // and can be looked up by the next. The task must be kept, as it carries the result.
    o.closing.emplace(AccountFormDialog::open(&till.window, till.container, std::move(account)));
    o.dialog = till.opened<AccountFormDialog>(QStringLiteral("accountForm"));
    return o;
}

Opened<RecordPaymentDialog> openPayment(WholesaleTill& till, const Json& account)
{
    Opened<RecordPaymentDialog> o;
    o.closing.emplace(RecordPaymentDialog::open(&till.window, till.container, account));
    o.dialog = till.opened<RecordPaymentDialog>(QStringLiteral("recordPayment"));
    return o;
}

// Clicks only once the button is enabled, because a save still in progress may hold it disabled.
// That makes it fit for a retry, but not for testing two clicks in a row.
void press(QWidget* dialog, const QString& name)
{
    QWidget* button = dialog->findChild<QWidget*>(name);
    QVERIFY2(button, qPrintable(name));
    POS_TRY_VERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// The index is the zero-based place in the opened menu, so reordering a dropdown's choices changes
// what these tests pick.
void pick(QWidget* dialog, const QString& name, int index)
{
    auto* box = dialog->findChild<Dropdown*>(name);
    QVERIFY2(box, qPrintable(name));
    box->openMenu();
    QVERIFY(box->menu());
    box->menu()->actions().at(index)->trigger();
}

// The name, phone and legal name of a new account.
void typeRavi(WholesaleTill& till)
{
    till.type(QStringLiteral("acc-name"), QStringLiteral("Ravi Kumar"));
    till.type(QStringLiteral("acc-phone"), QStringLiteral("9876543210"));
    till.type(QStringLiteral("acc-legal"), QStringLiteral("Ravi Provisions"));
}

// The label must exist even while there is no error; its text is read without a null check.
QString errorOf(QWidget* dialog) { return dialog->findChild<QLabel*>(QStringLiteral("appDialogError"))->text(); }

// An existing account that owes nothing. Amounts are in hundredths of a rupee, so the limit of
// 5000050 is ₹50,000.50; the odd 50 shows up any rounding. Tests that need a debt replace the
// credit object.
Json bharat()
{
    return Json{{"id", "acc_bharat"}, {"legal_name", "Bharat Stores"}, {"account_code", "BA-0002"}, {"gstin", nullptr},
        {"billing_state", "Goa"}, {"price_list_id", "pl-1"}, {"credit_limit_minor", 5000050}, {"credit_days", 15},
        {"status", "active"}, {"customer_name", "Bharat Stores"}, {"phone", nullptr}, {"credit", {{"outstanding_minor", 0}}}};
}

} // namespace

class AccountDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void anEmptyNameSendsNothing()
    {
        WholesaleTill till;
        auto o = openForm(till);
        QVERIFY(o.dialog);
        QCOMPARE(o.dialog->findChild<QLabel*>(QStringLiteral("appDialogTitle"))->text(), QStringLiteral("Add business customer"));
        // The status can be chosen only when changing an account.
        QVERIFY(!o.dialog->findChild<QWidget*>(QStringLiteral("acc-status")));
        // The phone is too short as well, but the missing name is the error that is shown.
        till.type(QStringLiteral("acc-phone"), QStringLiteral("12"));
        press(o.dialog, QStringLiteral("save-account"));
        POS_TRY_COMPARE(errorOf(o.dialog), QStringLiteral("Enter the customer's name."));
        till.type(QStringLiteral("acc-name"), QStringLiteral("Ravi"));
        // Typing an empty text clears the field. Clearing the phone too leaves the days as the one
        // thing wrong, which also shows that the phone may be left out.
        till.type(QStringLiteral("acc-days"), QString());
        till.type(QStringLiteral("acc-phone"), QString());
        press(o.dialog, QStringLiteral("save-account"));
        POS_TRY_COMPARE(errorOf(o.dialog), QStringLiteral("Credit days: 0 to 365."));
        // Both attempts were stopped in the form, before any request went out.
        QCOMPARE(till.calls("POST", kAccounts), 0);
    }

    void addSendsWhatWasTypedUnderOneKey()
    {
        WholesaleTill till;
        auto o = openForm(till);
        typeRavi(till);
        till.type(QStringLiteral("acc-gstin"), QStringLiteral("29abcde1234f1z5"));
        // Indian digit grouping is accepted: 1,00,000 rupees are sent as 10000000 hundredths. 365
        // days is the highest value the form allows.
        till.type(QStringLiteral("acc-limit"), QStringLiteral("1,00,000"));
        till.type(QStringLiteral("acc-days"), QStringLiteral("365"));
        // The first attempt fails; the second goes with the same key.
        till.fx.backend.forceAnswer("POST", kAccounts, 500, Json::parse(R"({"error":{"message":"Try later."}})"));
        press(o.dialog, QStringLiteral("save-account"));
        // After a 500 the office may or may not have stored the account, so the text promises
        // neither and asks for the same button again.
        POS_TRY_COMPARE(errorOf(o.dialog),
            QStringLiteral("The office may already have this. Press Add business customer again: it is sent with the same "
                           "reference and cannot be recorded twice."));
        press(o.dialog, QStringLiteral("save-account"));
        const std::optional<Json> saved = test::await(std::move(*o.closing));
        QVERIFY(saved);
        QCOMPARE(saved->value("legal_name", ""), std::string("Ravi Provisions"));
        const auto sent = till.sent("POST", kAccounts);
        QCOMPARE(sent.size(), std::size_t(2));
        QVERIFY(sent[0].header("idempotency-key"));
        // The shared key is what lets the office recognise the second request as the first one
        // repeated. A new key for each press could create two accounts.
        QCOMPARE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
        const Json body = sent[1].json();
        QCOMPARE(body["credit_limit_minor"], Json(10000000));
        QCOMPARE(body["credit_days"], Json(365));
        // Typed in lower case, sent in capitals.
        QCOMPARE(body["gstin"], Json("29ABCDE1234F1Z5"));
        // A state that was never chosen is sent as null, not left out.
        QCOMPARE(body["billing_state"], Json());
        // The ten digits typed get the +91 prefix before they are sent.
        QCOMPARE(body["customer"], (Json{{"name", "Ravi Kumar"}, {"phone", "+919876543210"}}));
        QVERIFY(!body.contains("status"));
        QCOMPARE(body["cashier_id"], Json("usr_asha"));
    }

    void aChangeKeepsAnUntouchedLimitAndGoesUnkeyed()
    {
        WholesaleTill till;
        auto o = openForm(till, bharat());
        QVERIFY(o.dialog);
        // The limit is shown with its hundredths, so saving without touching it sends 5000050 back
        // unchanged.
        QCOMPARE(o.dialog->findChild<QLineEdit*>(QStringLiteral("acc-limit"))->text(), QStringLiteral("50000.50"));
        // The customer's name is not edited here, and so the request below has no "customer" part.
        QVERIFY(!o.dialog->findChild<QWidget*>(QStringLiteral("acc-name")));
        // The shop's list arrives from the till's copy.
        POS_TRY_COMPARE(o.dialog->findChild<Dropdown*>(QStringLiteral("acc-price-list"))->shownText(), QStringLiteral("Trade"));
        // The second choice is the one sent as "on_hold".
        pick(o.dialog, QStringLiteral("acc-status"), 1);
        press(o.dialog, QStringLiteral("save-account"));
        QVERIFY(test::await(std::move(*o.closing)));
        const auto sent = till.sent("PATCH", kAccounts + "/acc_bharat");
        QCOMPARE(sent.size(), std::size_t(1));
        // Repeating this request sets the same values again, so it needs no key.
        QVERIFY(!sent[0].header("idempotency-key"));
        const Json body = sent[0].json();
        QCOMPARE(body["credit_limit_minor"], Json(5000050));
        QCOMPARE(body["status"], Json("on_hold"));
        QCOMPARE(body["billing_state"], Json("Goa"));
        QCOMPARE(body["price_list_id"], Json("pl-1"));
        QVERIFY(!body.contains("customer"));
    }

    void offlineKeepsEverything()
    {
        WholesaleTill till;
        auto o = openForm(till, bharat());
        till.type(QStringLiteral("acc-legal"), QStringLiteral("Bharat Stores LLP"));
        // The backend is stopped after the form is open and filled, so it is the save itself that
        // finds no connection.
        till.fx.backend.stop();
        press(o.dialog, QStringLiteral("save-account"));
        POS_TRY_COMPARE(errorOf(o.dialog), QStringLiteral("This needs a connection to the server. Try again when online."));
        // The dialog stays open with the typed text, and the button comes back, so the cashier can
        // try again without typing anew.
        QVERIFY(o.dialog->isVisible());
        QCOMPARE(o.dialog->findChild<QLineEdit*>(QStringLiteral("acc-legal"))->text(), QStringLiteral("Bharat Stores LLP"));
        POS_TRY_VERIFY(o.dialog->findChild<QWidget*>(QStringLiteral("save-account"))->isEnabled());
    }

    // A change the office made but whose answer was lost is not said to
    // have failed; pressed again it sets the same values.
    void aChangeWhoseAnswerIsLostMayBeSaved()
    {
        WholesaleTill till;
        auto o = openForm(till, bharat());
        till.type(QStringLiteral("acc-legal"), QStringLiteral("Bharat Stores LLP"));
        const std::string path = kAccounts + "/acc_bharat";
        // The request reaches the backend but its answer does not come back, which from the till
        // looks the same as a request that was never handled.
        till.fx.backend.loseAnswers("PATCH", path);
        press(o.dialog, QStringLiteral("save-account"));
        POS_TRY_COMPARE(errorOf(o.dialog),
            QStringLiteral("No clear answer came from the office, so this may already be saved. Press Save again: it only "
                           "sets the same values again."));
        POS_TRY_VERIFY(o.dialog->findChild<QWidget*>(QStringLiteral("save-account"))->isEnabled());
        press(o.dialog, QStringLiteral("save-account"));
        QVERIFY(test::await(std::move(*o.closing)));
        const auto sent = till.sent("PATCH", path);
        QCOMPARE(sent.size(), std::size_t(2));
        // Equal bodies are what make the second press harmless.
        QCOMPARE(sent[0].json(), sent[1].json());
    }

    void aPaymentIsBookedOnce()
    {
        WholesaleTill till;
        Json account = bharat();
        // ₹1,250.00 owed; the form offers the whole debt as the amount.
        account["credit"] = {{"outstanding_minor", 125000}};
        auto o = openPayment(till, account);
        QVERIFY(o.dialog);
        auto* amount = o.dialog->findChild<QLineEdit*>(QStringLiteral("receipt-amount"));
        QCOMPARE(amount->text(), QStringLiteral("1250.00"));
        auto* save = o.dialog->findChild<BusyButton*>(QStringLiteral("save-receipt"));
        // The button names the sum about to be booked, so it has to follow the amount field.
        QCOMPARE(save->text(), QStringLiteral("Record ₹1,250.00"));
        till.type(QStringLiteral("receipt-amount"), QStringLiteral("1300"));
        // 1300.00 - 1250.00 = 50.00. Paying too much is allowed and only noted.
        QCOMPARE(o.dialog->findChild<QLabel*>(QStringLiteral("receiptNote"))->text(),
            QStringLiteral("₹50.00 more than they owe is kept as their credit."));

        // UPI needs its reference.
        pick(o.dialog, QStringLiteral("methodPicker"), 1);
        press(o.dialog, QStringLiteral("save-receipt"));
        POS_TRY_COMPARE(errorOf(o.dialog), QStringLiteral("Enter the reference (UTR, cheque number, approval code)."));
        const std::string path = kAccounts + "/acc_bharat/receipts";
        // The missing reference is caught in the dialog, so the next attempt is the first to reach
        // the backend.
        QCOMPARE(till.calls("POST", path), 0);

        // Cash goes without one; a lost answer is sent again under the same key.
        pick(o.dialog, QStringLiteral("methodPicker"), 0);
        till.fx.backend.loseAnswers("POST", path);
        press(o.dialog, QStringLiteral("save-receipt"));
        POS_TRY_VERIFY(!errorOf(o.dialog).isEmpty());
        press(o.dialog, QStringLiteral("save-receipt"));
        const std::optional<Json> receipt = test::await(std::move(*o.closing));
        QVERIFY(receipt);
        const auto sent = till.sent("POST", path);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
        QCOMPARE(sent[1].json()["amount_minor"], Json(130000));
        QCOMPARE(sent[1].json()["method"], Json("cash"));
        // With cash the reference is left out of the request altogether.
        QVERIFY(!sent[1].json().contains("reference"));
        // Booked once, whatever the retry.
        QCOMPARE(till.fx.backend.snapshot().accountReceipts.size(), std::size_t(1));
    }

    // Save pressed twice at once: one account, one receipt.
    void aDoublePressActsOnce()
    {
        WholesaleTill till;
        auto form = openForm(till);
        typeRavi(till);
        auto* saveAccount = form.dialog->findChild<QWidget*>(QStringLiteral("save-account"));
        // Wait for the button first, then click directly: press() would check for an enabled
        // button again before the second click and so hide the case under test.
        POS_TRY_VERIFY(saveAccount->isEnabled());
        QTest::mouseClick(saveAccount, Qt::LeftButton);
        QTest::mouseClick(saveAccount, Qt::LeftButton);
        QVERIFY(test::await(std::move(*form.closing)));
        QCOMPARE(till.sent("POST", kAccounts).size(), std::size_t(1));

        Json account = bharat();
        account["credit"] = {{"outstanding_minor", 125000}};
        auto pay = openPayment(till, account);
        auto* saveReceipt = pay.dialog->findChild<QWidget*>(QStringLiteral("save-receipt"));
        POS_TRY_VERIFY(saveReceipt->isEnabled());
        QTest::mouseClick(saveReceipt, Qt::LeftButton);
        QTest::mouseClick(saveReceipt, Qt::LeftButton);
        // Awaiting the result before counting makes sure the accepted click has run to its end.
        QVERIFY(test::await(std::move(*pay.closing)));
        QCOMPARE(till.sent("POST", kAccounts + "/acc_bharat/receipts").size(), std::size_t(1));
        QCOMPARE(till.fx.backend.snapshot().accountReceipts.size(), std::size_t(1));
    }

    void nothingOwedStartsEmpty()
    {
        WholesaleTill till;
        auto o = openPayment(till, bharat());
        // With nothing owed the field is left empty, not filled with 0.00, so saving asks for an
        // amount.
        QCOMPARE(o.dialog->findChild<QLineEdit*>(QStringLiteral("receipt-amount"))->text(), QString());
        QCOMPARE(o.dialog->findChild<QLabel*>(QStringLiteral("receiptOwed"))->text(), QStringLiteral("They owe ₹0.00."));
        press(o.dialog, QStringLiteral("save-receipt"));
        POS_TRY_COMPARE(errorOf(o.dialog), QStringLiteral("Enter the amount."));
        press(o.dialog, QStringLiteral("appDialogCancel"));
        // Cancelling ends the task with no value, which is how a caller tells it from a booked
        // payment.
        QCOMPARE(test::await(std::move(*o.closing)), std::nullopt);
    }
};

// As in any .cpp file that declares a Q_OBJECT class, the moc output is included after the class.
POS_TEST_MAIN(AccountDialogsTest)
#include "account_dialogs_test.moc"
