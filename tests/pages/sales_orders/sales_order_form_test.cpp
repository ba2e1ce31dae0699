/*
 * Exercises the form for a new quotation or sales order: finding the account, asking for prices
 * while lines are typed, checking before the save, and sending the order once even when an answer
 * is lost. Each test builds its own till, opens the form over the till's window and holds the
 * pending task, which ends with the created order or with nothing when the form is rejected. Two
 * kinds of time are at work. The pause before a quote request runs on the fixture's clock and
 * moves only when a test advances it, while backend answers arrive in real time and are polled
 * for.
 */
#include "core/db/db_provider.h"
#include "pages/sales_orders/sales_order_form_dialog.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/dialogs/day_picker_dialog.h"
#include "widgets/form/product_lines_editor.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "so_till.h"

using namespace pos;
using pos::test::PendingTask;
using pos::test::SalesOrderTill;

namespace {

const std::string kQuote = "/terminal/wholesale/quote";
const std::string kSalesOrderFormCreate = "/terminal/sales-orders";

// The marker for a missing label names it, so a failed comparison shows which label was not found.
QString labelText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("(no %1)").arg(name);
}

// Opens the form and holds what the tests need from it. The till is kept by reference inside the
// opened form's task, so declare the till before this object and it will be destroyed after it.
struct SalesOrderFormOpenForm {
    explicit SalesOrderFormOpenForm(SalesOrderTill& till) : task(SalesOrderFormDialog::open(&till.window, till.container))
    {
        // The form is looked up once the task has started. If it did not open, both pointers stay
        // null.
        dialog = till.opened<SalesOrderFormDialog>(QStringLiteral("salesOrderForm"));
        save = dialog ? dialog->findChild<BusyButton*>(QStringLiteral("save-so")) : nullptr;
    }
    // An account and ten of the atta, the quote settled.
    void fill(SalesOrderTill& till)
    {
        dialog->chooseAccount(SalesOrderTill::lakshmi());
        dialog->linesEditor()->choose(SalesOrderTill::atta());
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("10"));
        // Ends the quiet time after the last key, which sends the quote request. The answer is
        // still on its way, so a test that needs the prices polls for them.
        till.fx.clock.advanceMs(400);
    }
    QString error() const { return labelText(dialog, QStringLiteral("appDialogError")); }

    // Holds no value after a reject and the server's order after a save. Tests wait for it before
    // reading it.
    PendingTask<std::optional<Json>> task;
    SalesOrderFormDialog* dialog = nullptr;
    BusyButton* save = nullptr;
};

} // namespace

class SalesOrderFormTest : public QObject {
    Q_OBJECT

private slots:
    void opensAsAnEmptyQuotationAndSwitchesKind()
    {
        SalesOrderTill till;
        SalesOrderFormOpenForm form(till);
        QVERIFY(form.dialog);
        QCOMPARE(form.dialog->windowTitle(), QStringLiteral("New quotation"));
        QCOMPARE(form.save->text(), QStringLiteral("Save quotation"));
        auto* validity = form.dialog->findChild<QPushButton*>(QStringLiteral("soValidUntil"));
        QCOMPARE(validity->text(), QStringLiteral("Valid until"));
        QVERIFY(validity->isVisible());
        // Without an account and lines there is nothing to price, so the quote and the account
        // line start hidden.
        QVERIFY(!form.dialog->findChild<QWidget*>(QStringLiteral("soQuote"))->isVisible());
        QVERIFY(!form.dialog->findChild<QWidget*>(QStringLiteral("soAccountLine"))->isVisible());
        QCOMPARE(labelText(form.dialog, QStringLiteral("soKindHint")),
            QStringLiteral("A quotation holds no stock. Confirming it makes it a sales order."));

        auto* kind = form.dialog->findChild<RangeToggle*>(QStringLiteral("soKind"));
        // The toggle is one widget that holds both kinds, so the click has to land inside the
        // second segment, the sales order.
        QTest::mouseClick(kind, Qt::LeftButton, {}, kind->segmentRect(1).center().toPoint());
        QCOMPARE(form.dialog->windowTitle(), QStringLiteral("New sales order"));
        QCOMPARE(form.save->text(), QStringLiteral("Save sales order"));
        QVERIFY(!validity->isVisible());
        // Changing the kind asks for no quote.
        till.fx.clock.advanceMs(1000);
        QCOMPARE(till.fx.backend.callCount("POST", kQuote), 0);
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
        QCOMPARE(form.task.value(), std::nullopt);
    }

    void theAccountIsFoundInTheTillsCopy()
    {
        SalesOrderTill till;
        // Fills the till's own database before the form opens, since the account search reads from
        // there.
        test::await(till.container.read(dbProvider)->applyWholesale(test::shop::wholesale()));
        SalesOrderFormOpenForm form(till);
        till.type(QStringLiteral("so-account"), QStringLiteral("kav"));
        auto* options = form.dialog->findChild<QListWidget*>(QStringLiteral("soAccountOptions"));
        // The search answers later than the keys, so the list is polled. The lower-case "kav"
        // finds "Kaveri Traders".
        POS_TRY_COMPARE(options->count(), 1);
        QCOMPARE(options->item(0)->text(), QStringLiteral("Kaveri Traders (BA-1)"));
        // List items are not widgets. The click goes to the viewport, at the place where the item
        // is drawn.
        QTest::mouseClick(options->viewport(), Qt::LeftButton, {}, options->visualItemRect(options->item(0)).center());
        QCOMPARE(form.dialog->draft().account->id, QStringLiteral("acct-1"));
        // The credit limit is grouped the Indian way, so one lakh reads 1,00,000.00.
        QCOMPARE(labelText(form.dialog, QStringLiteral("soAccountLine")),
            QStringLiteral("29ABCDE1234F1Z5 · credit ₹1,00,000.00, 15 days"));
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
    }

    // Typing a quantity asks once, 400 ms after the last key, and shows the
    // account's prices.
    void keystrokesGiveOneQuote()
    {
        SalesOrderTill till;
        SalesOrderFormOpenForm form(till);
        form.dialog->chooseAccount(SalesOrderTill::lakshmi());
        form.dialog->linesEditor()->choose(SalesOrderTill::atta());
        // Starts from a blank quantity, so the two keys below make exactly 12.
        till.type(QStringLiteral("line-qty-0"), QString());
        // Each key comes 300 ms after the last change, inside the 400 ms pause, and restarts it.
        // Counted from the blanking, the keys fall at 300 and 600 ms, so the request is due at
        // 1000 ms. Without the restart, the first key would have asked for a quantity of 1 at 700
        // ms.
        for (const char* key : {"1", "2"}) {
            till.fx.clock.advanceMs(300);
            QTest::keyClicks(form.dialog->findChild<QLineEdit*>(QStringLiteral("line-qty-0")), QString::fromLatin1(key));
        }
        // Stops one millisecond short of the pause, at 999 ms, to pin down its exact length.
        till.fx.clock.advanceMs(399);
        QCOMPARE(till.fx.backend.callCount("POST", kQuote), 0);
        till.fx.clock.advanceMs(1);
        POS_TRY_VERIFY(form.dialog->quote().has_value());
        QCOMPARE(till.fx.backend.callCount("POST", kQuote), 1);
        const auto sent = till.fx.backend.requestsTo("POST", kQuote).front();
        QCOMPARE(sent.json().dump(),
            std::string(R"({"customer_account_id":"acc_lakshmi","items":[{"variant_id":"var_atta_5kg","quantity":12}]})"));
        // A quote books nothing, so it carries no key against repeats, unlike the request that
        // creates the order.
        QVERIFY(!sent.header("idempotency-key"));
        auto* quote = form.dialog->findChild<QWidget*>(QStringLiteral("soQuote"));
        QVERIFY(quote->isVisible());
        const auto labels = quote->findChildren<QLabel*>();
        QStringList texts;
        for (const QLabel* l : labels) {
            texts << l->text();
        }
        // The name, quantity and unit price share one label, and the line amount 12 × ₹245.00 =
        // ₹2,940.00 has its own. On failure the message lists the labels that were found.
        QVERIFY2(texts.contains(QStringLiteral("Aashirvaad Atta 5 kg × 12 @ ₹245.00")), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("₹2,940.00")));

        // Blank and 0 are left out; with nothing left the quote goes.
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("0"));
        till.fx.clock.advanceMs(400);
        // Checked at once, without polling: the quote is dropped on the till when the pause ends,
        // and the count below shows that no request was needed.
        QVERIFY(!form.dialog->quote());
        QVERIFY(!quote->isVisible());
        QCOMPARE(till.fx.backend.callCount("POST", kQuote), 1);
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
    }

    // A slow answer to an older request never replaces the newer quote.
    void onlyTheNewestQuoteIsShown()
    {
        SalesOrderTill till;
        SalesOrderFormOpenForm form(till);
        till.fx.backend.setDelay("POST", kQuote, std::chrono::milliseconds(700));
        form.fill(till);
        // Waits until the slow request has reached the backend before the delay is lifted.
        // Otherwise the first request could be answered fast as well, and the answers would not
        // cross.
        POS_TRY_COMPARE(till.fx.backend.callCount("POST", kQuote), 1);
        till.fx.backend.setDelay("POST", kQuote, std::chrono::milliseconds(0));
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("2"));
        till.fx.clock.advanceMs(400);
        POS_TRY_COMPARE(till.fx.backend.callCount("POST", kQuote), 2);
        POS_TRY_VERIFY(form.dialog->quote().has_value());
        QCOMPARE((*form.dialog->quote())["lines"][0]["quantity"].get<int>(), 2);
        // Longer than the 700 ms delay, so the old answer for 10 pieces has had time to arrive and
        // would show if it were accepted.
        QTest::qWait(900); // the first answer arrives meanwhile
        QCOMPARE((*form.dialog->quote())["lines"][0]["quantity"].get<int>(), 2);
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
    }

    // A quote answer the form cannot read says so under the quote; the last
    // good quote stays drawn whole, and nothing is half drawn.
    void anUnreadableQuoteSaysSo_data()
    {
        QTest::addColumn<QString>("body");
        // Qt Test runs the test of the same name once for each row. The bodies are sent with
        // status 200, so only reading them can fail: some are not JSON of the right shape at the
        // top, others go wrong deeper inside.
        QTest::newRow("empty body") << "";
        QTest::newRow("a list") << "[]";
        QTest::newRow("lines not a list") << R"({"lines":5,"tax_minor":0,"total_minor":0})";
        QTest::newRow("a line not an object") << R"({"lines":[7],"tax_minor":0,"total_minor":0})";
        QTest::newRow("tax as text") << R"({"lines":[],"tax_minor":"ten","total_minor":0})";
        // The first line is good and the second has an object for its price. A form that drew
        // lines while reading them would leave the first one on screen.
        QTest::newRow("second line bad")
            << R"({"lines":[{"name":"Atta","quantity":2,"unit_price_minor":100,"line_total_minor":200},)"
               R"({"name":"Dal","quantity":1,"unit_price_minor":{},"line_total_minor":1}],"tax_minor":0,"total_minor":0})";
    }
    void anUnreadableQuoteSaysSo()
    {
        QFETCH(QString, body);
        SalesOrderTill till;
        SalesOrderFormOpenForm form(till);
        form.fill(till);
        // A good quote for 10 has to be in place first, as the test is about what stays when the
        // next answer is bad.
        POS_TRY_VERIFY(form.dialog->quote().has_value());
        auto* quote = form.dialog->findChild<QWidget*>(QStringLiteral("soQuote"));
        // Collects the labels anew on each call, so labels that were removed or added in between
        // show up in the comparison.
        const auto drawn = [quote] {
            QStringList texts;
            for (const QLabel* l : quote->findChildren<QLabel*>()) {
                texts << l->text();
            }
            return texts;
        };
        const QStringList good = drawn();
        // The forced answer serves one request only. The later request for 3 pieces gets a real
        // quote again without any reset.
        till.fx.backend.forceAnswer("POST", kQuote, 200, body.toStdString());
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("2"));
        till.fx.clock.advanceMs(400);
        POS_TRY_COMPARE(labelText(form.dialog, QStringLiteral("soQuoteError")),
            QStringLiteral("The quote could not be read. Change a line to ask again."));
        QCOMPARE(drawn(), good);
        // The line now says 2, but the kept quote is still the one for 10.
        QCOMPARE((*form.dialog->quote())["lines"][0]["quantity"].get<int>(), 10);
        // The next good answer clears the sentence.
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("3"));
        till.fx.clock.advanceMs(400);
        POS_TRY_COMPARE((*form.dialog->quote())["lines"][0]["quantity"].get<int>(), 3);
        QVERIFY(!form.dialog->findChild<QWidget*>(QStringLiteral("soQuoteError"))->isVisible());
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
    }

    // Each press meets the first thing still missing: the account, then a product, then a
    // quantity. Every step below mends just the one before it, so swapping two checks in the form
    // would break this test.
    void checksStopTheSaveInOrder()
    {
        SalesOrderTill till;
        SalesOrderFormOpenForm form(till);
        QTest::mouseClick(form.save, Qt::LeftButton);
        POS_TRY_COMPARE(form.error(), QStringLiteral("Pick the business customer."));
        form.dialog->chooseAccount(SalesOrderTill::lakshmi());
        QTest::mouseClick(form.save, Qt::LeftButton);
        POS_TRY_COMPARE(form.error(), QStringLiteral("Add a product."));
        form.dialog->linesEditor()->choose(SalesOrderTill::atta());
        till.type(QStringLiteral("line-qty-0"), QStringLiteral("0"));
        QTest::mouseClick(form.save, Qt::LeftButton);
        POS_TRY_COMPARE(form.error(), QStringLiteral("Every line needs a quantity."));
        // None of the three presses may have reached the server.
        QCOMPARE(till.fx.backend.callCount("POST", kSalesOrderFormCreate), 0);
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
    }

    // The answer was lost after the server made the order: the form locks
    // and the retry is the same request, so one order is made.
    void anUnknownOutcomeRepeatsKeyAndBody()
    {
        SalesOrderTill till;
        // Counted beforehand, so the check at the end does not depend on how many orders the
        // backend starts with.
        const std::size_t before = till.fx.backend.snapshot().salesOrders.size();
        till.fx.backend.loseAnswers("POST", kSalesOrderFormCreate);
        SalesOrderFormOpenForm form(till);
        form.fill(till);
        till.type(QStringLiteral("soPoRef"), QStringLiteral("LH/PO/9"));
        QTest::mouseClick(form.save, Qt::LeftButton);
        POS_TRY_COMPARE(form.error(),
            QStringLiteral("The office may already have this. Press Save quotation again: it is sent with the same reference and "
                           "cannot be recorded twice."));
        POS_TRY_VERIFY(!form.save->isBusy());
        // The fields are locked so that the retry cannot differ from what the server may already
        // have booked. Cancel stays open as a way out.
        QVERIFY(!form.dialog->findChild<QLineEdit*>(QStringLiteral("soPoRef"))->isEnabled());
        QVERIFY(!form.dialog->linesEditor()->isEnabled());
        QVERIFY(form.dialog->findChild<QWidget*>(QStringLiteral("appDialogCancel"))->isEnabled());
        // The backend knows the key from the first request and answers with the order it already
        // made, which closes the form.
        QTest::mouseClick(form.save, Qt::LeftButton);
        QVERIFY(form.task.wait(pos::test::kWaitMs));
        const std::optional<Json> created = form.task.value();
        QVERIFY(created);
        QCOMPARE((*created)["status"].get<std::string>(), std::string("QUOTATION"));
        const auto sent = till.fx.backend.requestsTo("POST", kSalesOrderFormCreate);
        QCOMPARE(sent.size(), std::size_t(2));
        // Checked on its own, because two missing headers would also compare as equal.
        QVERIFY(sent[0].header("idempotency-key"));
        QCOMPARE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
        QCOMPARE(sent[0].body, sent[1].body);
        // Compared as text, key order included. No validity day was picked, so the body has none.
        QCOMPARE(sent[0].json().dump(),
            std::string(R"({"kind":"quotation","customer_account_id":"acc_lakshmi","lines":[{"variant_id":"var_atta_5kg",)"
                        R"("quantity":10}],"customer_po_ref":"LH/PO/9","cashier_id":"usr_asha"})"));
        // Two requests, but only one more order.
        QCOMPARE(till.fx.backend.snapshot().salesOrders.size(), before + 1);
    }

    // A refusal booked nothing: the form opens again and the next save is a
    // new request under a new key.
    void aRefusalMakesANewKey()
    {
        SalesOrderTill till;
        // Answers the first save only. The second one reaches the backend's normal handling.
        till.fx.backend.forceAnswer("POST", kSalesOrderFormCreate, 422, Json::parse(R"({"error":{"message":"This account is on hold."}})"));
        SalesOrderFormOpenForm form(till);
        form.fill(till);
        QTest::mouseClick(form.save, Qt::LeftButton);
        POS_TRY_COMPARE(form.error(), QStringLiteral("This account is on hold."));
        POS_TRY_VERIFY(!form.save->isBusy());
        QVERIFY(form.dialog->linesEditor()->isEnabled());
        auto* kind = form.dialog->findChild<RangeToggle*>(QStringLiteral("soKind"));
        // Changes the content between the two saves. Under the old key, the server could take a
        // different order for a repeat of the first.
        QTest::mouseClick(kind, Qt::LeftButton, {}, kind->segmentRect(1).center().toPoint());
        QTest::mouseClick(form.save, Qt::LeftButton);
        QVERIFY(form.task.wait(pos::test::kWaitMs));
        // A sales order starts as DRAFT, while the quotation in the test above came back as
        // QUOTATION.
        QCOMPARE((*form.task.value())["status"].get<std::string>(), std::string("DRAFT"));
        const auto sent = till.fx.backend.requestsTo("POST", kSalesOrderFormCreate);
        QCOMPARE(sent.size(), std::size_t(2));
        QVERIFY(sent[0].header("idempotency-key") != sent[1].header("idempotency-key"));
        QCOMPARE(sent[1].json()["kind"].get<std::string>(), std::string("order"));
    }

    // The picker offers today to a year ahead and opens a fortnight out;
    // a sales order never sends the day.
    void theValidityDay()
    {
        SalesOrderTill till;
        SalesOrderFormOpenForm form(till);
        QTest::mouseClick(form.dialog->findChild<QPushButton*>(QStringLiteral("soValidUntil")), Qt::LeftButton);
        auto* picker = till.opened<DayPickerDialog>(QStringLiteral("dayPicker"));
        QVERIFY(picker);
        // Today comes from the fixture's clock in local time, not from the machine, so the limits
        // below do not shift with the day of the run.
        const QDate today = till.fx.clock.now().toLocalTime().date();
        QCOMPARE(picker->calendar()->minimumDate(), today);
        QCOMPARE(picker->calendar()->maximumDate(), today.addDays(365));
        // The preset is 15 days ahead: if today is 2026-12-14, the picker opens on 2026-12-29 and
        // ends at 2027-12-14.
        QCOMPARE(picker->calendar()->selectedDate(), today.addDays(15));
        // Confirms without touching the calendar, so the preset day itself is what gets taken.
        QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        auto* validity = form.dialog->findChild<QPushButton*>(QStringLiteral("soValidUntil"));
        POS_TRY_COMPARE(validity->text(), QStringLiteral("Valid until ") + today.addDays(15).toString(QStringLiteral("yyyy-MM-dd")));
        // The draft holds a real date and not the button's text, and it stays empty until a day is
        // picked.
        QCOMPARE(form.dialog->draft().validUntil, std::optional<QDate>(today.addDays(15)));
        form.dialog->reject();
        QVERIFY(form.task.wait(pos::test::kWaitMs));
    }
};

// The moc include must follow, since the Q_OBJECT class is defined in this source and has no
// header.
POS_TEST_MAIN(SalesOrderFormTest)
#include "sales_order_form_test.moc"
