/*
 * Takes the dialog for returns and exchanges through whole bookings, from finding a bill to the
 * summary, against a scripted office backend and the till's own database. The helpers build on
 * each other: open shows the dialog and keeps its task, findBill needs the open dialog, and more
 * and chooseExchange need it too, with more working on the lines of a found bill. Cases then
 * compare what the dialog says, which requests were posted and what the till has kept. Several
 * turn on a booking with an unknown outcome, which must be sent again unchanged until the office
 * gives a definite answer.
 */
#include "features/sales/day_totals.h"
#include "features/sync/sync_controller.h"
#include "pages/billing/new_return_dialog.h"
#include "support/held_pool.h"
#include "support/pending_task.h"
#include "support/return_till.h"
#include "support/scan_keys.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace pos;
using test::await;
using test::ReturnTill;

namespace {

// The bill as the backend would send it, with the policy and window given.
Json billAnswer(bool exchanges, bool windowOpen, int days = 7)
{
    // The line total of 1000 does not divide evenly by its 3 units: 3 x 333 is 999, one minor unit
    // short. The closing date stays the same whatever windowOpen says, so a closed window is told
    // by the flag and not by comparing dates.
    return Json{{"order_id", "ord_7"}, {"bill_number", "BLR01-T1-000007"}, {"placed_at", "2026-12-10T10:00:00Z"},
        {"total_minor", 1500}, {"refundable_minor", 1500},
        {"window", {{"open", windowOpen}, {"days", days}, {"closes_on", "2026-12-17"}}},
        {"policy", {{"exchanges_enabled", exchanges}, {"store_credit_enabled", false}}},
        {"lines",
            Json::array({{{"order_item_id", "ord_7-1"}, {"sku", "SKU-TEA"}, {"name", "Tea"}, {"quantity", 3},
                {"returned_quantity", 0}, {"returnable_quantity", 3}, {"unit_refund_minor", 333}, {"serialization_type", "NONE"},
                {"line_total_minor", 1000}, {"tax_minor", 100}}})}};
}

} // namespace

class NewReturnDialogTest : public QObject {
    Q_OBJECT

private:
    // The members are declared in the order they depend on each other, so even without cleanup the
    // task and the window would be destroyed before the till.
    std::unique_ptr<ReturnTill> m_till;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<test::PendingTask<std::optional<TillReturn>>> m_result;
    // Turns null by itself when the dialog is deleted, so cleanup can tell whether there is still
    // one to close.
    QPointer<NewReturnDialog> m_dialog;

    // Shows the dialog as a plain return or as an exchange. showNewReturnDialog gives back only a
    // task, so the dialog is found by name under the window.
    void open(bool exchange)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 720);
        m_window->show();
        m_result = std::make_unique<test::PendingTask<std::optional<TillReturn>>>(
            showNewReturnDialog(m_window.get(), m_till->container, exchange));
        // The assignment is part of the condition, so each new attempt looks again and m_dialog is
        // set as soon as the dialog exists.
        POS_TRY_VERIFY((m_dialog = m_window->findChild<NewReturnDialog*>(QStringLiteral("newReturnDialog"))));
        POS_TRY_VERIFY(m_dialog->isVisible());
    }

    // Finds a part by object name, as a plain QWidget unless a type is given. Most callers use the
    // result unchecked, so the warning names the missing part before a null pointer is used.
    // Waiting for a part that has yet to appear may log the same warning, which is no failure.
    template <class W = QWidget>
    W* part(const QString& name)
    {
        W* found = m_dialog->findChild<W*>(name);
        if (!found) {
            qWarning("no part named %s", qPrintable(name));
        }
        return found;
    }

    QString title() { return part<QLabel>(QStringLiteral("appDialogTitle"))->text(); }
    QPushButton* primary() { return part<QPushButton>(QStringLiteral("appDialogPrimary")); }

    // The default text is the tail of the bill number BLR01-T1-000007. The lookup goes to the
    // backend, so the helper returns only when the bill is on screen. It can't serve a search that
    // finds nothing.
    void findBill(const QString& text = QStringLiteral("000007"))
    {
        auto* field = part<QLineEdit>(QStringLiteral("returnFindField"));
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        POS_TRY_VERIFY(part(QStringLiteral("returnBillHeader"))->isVisible());
    }

    QToolButton* cancel() { return part<QToolButton>(QStringLiteral("appDialogCancel")); }

    // The names of the hits shown; rows of an old search are hidden at once
    // and deleted later.
    QStringList shownReplacementHits()
    {
        QStringList shown;
        for (const QPushButton* b : m_dialog->findChildren<QPushButton*>()) {
            if (b->objectName().startsWith(QStringLiteral("returnReplacementHit")) && b->isVisible()) {
                // The text of a hit has several parts divided by line breaks; the name is the
                // first.
                shown << b->text().section(QLatin1Char('\n'), 0, 0);
            }
        }
        return shown;
    }

    // An exchange of one unit of tea for one tea, paid in cash.
    void chooseExchange()
    {
        findBill();
        more(QStringLiteral("ord_7-1"));
        QTest::keyClicks(part<QLineEdit>(QStringLiteral("returnReplacementSearch")), QStringLiteral("tea"));
        POS_TRY_VERIFY(part(QStringLiteral("returnReplacementHit0")));
        QTest::mouseClick(part<QPushButton>(QStringLiteral("returnReplacementHit0")), Qt::LeftButton);
        // One tea costs 320.00. The wait lets the pick be added and priced before the form is
        // filled in further.
        POS_TRY_COMPARE(m_dialog->form().replacementTotal(), qint64(32000));
        QTest::keyClicks(part<QLineEdit>(QStringLiteral("returnMobile")), QStringLiteral("9876543210"));
    }

    // Each click adds one unit. Clicks on a disabled button do nothing, so asking for more than
    // the line allows stops at its limit.
    void more(const QString& id, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(part<QPushButton>(QStringLiteral("returnMore_") + id), Qt::LeftButton);
        }
    }

private slots:
    // The dialog is not opened here, because some cases must first script an answer or replace the
    // catalog.
    void init() { m_till = std::make_unique<ReturnTill>(); }
    void cleanup()
    {
        // Closes a dialog that a case left open, for instance after a failed check. Then the task,
        // the window and the till go in that order, so nothing outlives what it uses.
        if (m_dialog) {
            m_dialog->close();
        }
        m_dialog = nullptr;
        m_result.reset();
        m_window.reset();
        m_till.reset();
    }

    // One hit opens the bill; units chosen show their value; the booking
    // ends on the summary and Done resolves with it.
    void returnFromLookupToSummary()
    {
        open(false);
        QCOMPARE(title(), QStringLiteral("Sales return"));
        // With no bill open there is nothing to complete, so the button is hidden; once a bill is
        // found it shows but stays disabled until a unit is chosen.
        QVERIFY(primary()->isHidden());
        findBill();
        // The fixed part of the sentence is 23 characters long; the date after it is left
        // unchecked.
        QCOMPARE(part<QLabel>(QStringLiteral("returnWindowLine"))->text().left(23), QStringLiteral("Returns accepted until "));
        QVERIFY(!primary()->isEnabled());
        more(QStringLiteral("ord_7-1"));
        QCOMPARE(part<QLabel>(QStringLiteral("returnReturnedValue"))->text(), QStringLiteral("₹3.33"));
        // With the unit already chosen this asks for four. The line has three, so the last click
        // meets a disabled button and the quantity stays 3.
        more(QStringLiteral("ord_7-1"), 3);
        QCOMPARE(part<QLabel>(QStringLiteral("returnQty_ord_7-1"))->text(), QStringLiteral("3"));
        QVERIFY(!part<QPushButton>(QStringLiteral("returnMore_ord_7-1"))->isEnabled());
        // Three times 3.33 would be 9.99. A line returned whole gives back its full 10.00, so the
        // value can't be the unit refund multiplied by the quantity.
        QCOMPARE(part<QLabel>(QStringLiteral("returnReturnedValue"))->text(), QStringLiteral("₹10.00"));
        QCOMPARE(part<QLabel>(QStringLiteral("returnGiveBack"))->text(), QStringLiteral("₹10.00"));
        POS_TRY_VERIFY(part(QStringLiteral("returnWriteOff_ord_7-1"))->isVisible());
        QCOMPARE(primary()->text(), QStringLiteral("Complete return"));
        QVERIFY(primary()->isEnabled());

        QTest::mouseClick(primary(), Qt::LeftButton);
        QTest::mouseClick(primary(), Qt::LeftButton); // a second press books nothing more
        POS_TRY_COMPARE(title(), QStringLiteral("Return booked"));
        QCOMPARE(part<QLabel>(QStringLiteral("returnSummaryBooked"))->text(),
            QStringLiteral("RET-00001 is booked. Stock and the credit note are updated."));
        QCOMPARE(part<QLabel>(QStringLiteral("returnSummaryRefund"))->text(), QStringLiteral("Give the customer ₹10.00 (cash)."));
        QCOMPARE(m_till->posts().size(), std::size_t(1));
        QCOMPARE(primary()->text(), QStringLiteral("Done"));
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_VERIFY(m_result->finished());
        QCOMPARE(m_result->value()->returnNumber, QStringLiteral("RET-00001"));
    }

    // Searches with the Find button, where findBill uses Enter, so both ways to start a lookup are
    // covered.
    void noBillFound()
    {
        open(false);
        auto* field = part<QLineEdit>(QStringLiteral("returnFindField"));
        QTest::keyClicks(field, QStringLiteral("nothing-like-it"));
        QTest::mouseClick(part<QPushButton>(QStringLiteral("returnFind")), Qt::LeftButton);
        POS_TRY_VERIFY(part(QStringLiteral("returnNoBill")));
        QCOMPARE(part<QLabel>(QStringLiteral("returnNoBill"))->text(), QStringLiteral("No bill found."));
    }

    // An exchange opened on a bill of a business without exchanges is a
    // plain return with no selector.
    void businessWithoutExchanges()
    {
        m_till->fx.backend.forceAnswer("GET", "/terminal/returns/bills/ord_7", 200, billAnswer(false, true), -1);
        open(true);
        // Until a bill is found the dialog goes by what its caller asked for. The policy in the
        // bill's answer then overrides that, and the title changes with it.
        QCOMPARE(title(), QStringLiteral("Exchange items"));
        findBill();
        QCOMPARE(title(), QStringLiteral("Sales return"));
        // The selector and the search field still exist as widgets and are only hidden, so part
        // finds them.
        QVERIFY(!part(QStringLiteral("returnMode"))->isVisible());
        QVERIFY(!part(QStringLiteral("returnReplacementSearch"))->isVisible());
    }

    // Lines can be chosen on a closed window, but nothing is booked.
    // Stepping a quantity moves nothing under the cashier's finger: the
    // next tap on "+" or "−" lands where the last one did.
    void stepsKeepTheDialogStill()
    {
        open(false);
        findBill();
        auto* plus = part<QPushButton>(QStringLiteral("returnMore_ord_7-1"));
        auto* minus = part<QPushButton>(QStringLiteral("returnLess_ord_7-1"));
        // Flushes posted events, layout requests among them, before reading the geometry. Read at
        // once, it could still be the old one and a later jump would go unnoticed.
        const auto settle = [this] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            return m_dialog->geometry();
        };
        const QRect before = settle();
        // Global positions catch a button that moves within the dialog as well as a dialog that
        // moves on the screen.
        const QPoint plusAt = plus->mapToGlobal(QPoint(0, 0));
        const QPoint minusAt = minus->mapToGlobal(QPoint(0, 0));
        for (int step = 1; step <= 3; ++step) {
            more(QStringLiteral("ord_7-1"));
            POS_TRY_COMPARE(part<QLabel>(QStringLiteral("returnQty_ord_7-1"))->text(), QString::number(step));
            POS_TRY_VERIFY(part(QStringLiteral("returnGiveBackRow"))->isVisible());
            // The first measurement was taken with nothing chosen, so the give-back row must fit
            // into the space the dialog already had.
            QCOMPARE(settle(), before);
            QCOMPARE(plus->mapToGlobal(QPoint(0, 0)), plusAt);
            QCOMPARE(minus->mapToGlobal(QPoint(0, 0)), minusAt);
        }
        QTest::mouseClick(minus, Qt::LeftButton);
        QTest::mouseClick(minus, Qt::LeftButton);
        QTest::mouseClick(minus, Qt::LeftButton);
        POS_TRY_COMPARE(part<QLabel>(QStringLiteral("returnQty_ord_7-1"))->text(), QStringLiteral("0"));
        QCOMPARE(settle(), before);
        QCOMPARE(plus->mapToGlobal(QPoint(0, 0)), plusAt);
    }

    // The date comes from closes_on in the bill's answer. The quantity still steps to 1, but the
    // primary button stays disabled with a unit chosen, which is what keeps the return from being
    // booked.
    void closedWindow()
    {
        m_till->fx.backend.forceAnswer("GET", "/terminal/returns/bills/ord_7", 200, billAnswer(true, false), -1);
        open(false);
        findBill();
        QCOMPARE(
            part<QLabel>(QStringLiteral("returnWindowLine"))->text(), QStringLiteral("The return window closed on 17 Dec 2026."));
        more(QStringLiteral("ord_7-1"));
        QCOMPARE(part<QLabel>(QStringLiteral("returnQty_ord_7-1"))->text(), QStringLiteral("1"));
        QVERIFY(!primary()->isEnabled());
    }

    // A tapped hit adds past the stock; the plus button stops at it.
    void tappedHitPastStock()
    {
        open(true);
        findBill();
        more(QStringLiteral("ord_7-1"));
        auto* search = part<QLineEdit>(QStringLiteral("returnReplacementSearch"));
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(search, QStringLiteral("tea"));
            POS_TRY_VERIFY(part(QStringLiteral("returnReplacementHit0")));
            QTest::mouseClick(part<QPushButton>(QStringLiteral("returnReplacementHit0")), Qt::LeftButton);
            // Taps on the same product raise the quantity of the one pick, with totals of 320.00,
            // 640.00 and 960.00.
            POS_TRY_COMPARE(m_dialog->form().picks().first().qty, i + 1);
            POS_TRY_COMPARE(m_dialog->form().replacementTotal(), 32000 * (i + 1));
        }
        POS_TRY_VERIFY(!part<QPushButton>(QStringLiteral("returnPickMore0"))->isEnabled());
        // 3 x 320.00 less the credit of 3.33.
        POS_TRY_COMPARE(part<QLabel>(QStringLiteral("returnCustomerPays"))->text(), QStringLiteral("₹956.67"));
        // The money goes one way only: when the customer pays, nothing is shown to give back.
        QVERIFY(!part(QStringLiteral("returnGiveBackRow"))->isVisible());
    }

    // An answer lost on the way: the choices lock, the same booking goes
    // again and is booked once.
    void lostAnswerIsSentAgain()
    {
        open(false);
        findBill();
        more(QStringLiteral("ord_7-1"));
        // The request gets through and only the reply is lost. The till can't tell this from a
        // request that never arrived, so it must treat the outcome as unknown.
        m_till->fx.backend.loseAnswers("POST", "/terminal/returns");
        QTest::mouseClick(primary(), Qt::LeftButton);
        // Read-only while it is on its way.
        QVERIFY(!part(QStringLiteral("returnMore_ord_7-1"))->isEnabled());
        POS_TRY_COMPARE(m_dialog->error(),
            QStringLiteral("The office may already have this return. Press Complete return again: it is sent with the same "
                           "reference and cannot be recorded twice."));
        // Still locked after the error: an edit now would make the next request differ from the
        // one the office may have booked.
        QVERIFY(!part(QStringLiteral("returnMore_ord_7-1"))->isEnabled());
        QVERIFY(primary()->isEnabled());
        QVERIFY(part(QStringLiteral("appDialogCancel"))->isEnabled());
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_COMPARE(title(), QStringLiteral("Return booked"));
        const auto posts = m_till->posts();
        QCOMPARE(posts.size(), std::size_t(2));
        // The whole body is the same, event_id included, which is how the office can tell a repeat
        // from a second return.
        QCOMPARE(posts.at(0).body, posts.at(1).body);
        QCOMPARE(m_till->fx.backend.snapshot().bookedReturns.size(), std::size_t(1));
    }

    // An unknown outcome, then a refusal of the same booking: the choices
    // unlock, and the edited return goes under a new key and is booked.
    void refusalAfterUnknownUnlocks()
    {
        open(false);
        findBill();
        more(QStringLiteral("ord_7-1"));
        // A 503 without a body does not say whether the return was booked, so it counts as
        // unknown, like a lost answer.
        m_till->fx.backend.forceAnswer("POST", "/terminal/returns", 503, std::string());
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_VERIFY(!m_dialog->error().isEmpty());
        // While the outcome is unknown, leaving can't undo the booking, so the button reads Close.
        // After the refusal below it is Cancel again.
        QCOMPARE(cancel()->text(), QStringLiteral("Close"));
        // A 422 is definite: the office refused this booking, so there is nothing left to protect
        // and the choices may change.
        m_till->fx.backend.forceAnswer(
            "POST", "/terminal/returns", 422, Json{{"error", {{"message", "That many units of this line cannot come back."}}}});
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_COMPARE(m_dialog->error(), QStringLiteral("That many units of this line cannot come back."));
        QVERIFY(part(QStringLiteral("returnMore_ord_7-1"))->isEnabled());
        QCOMPARE(cancel()->text(), QStringLiteral("Cancel"));
        // The refused unit is still chosen, so this makes two. No forced answer is left for the
        // third request, and the backend books it.
        more(QStringLiteral("ord_7-1"));
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_COMPARE(title(), QStringLiteral("Return booked"));

        const auto posts = m_till->posts();
        QCOMPARE(posts.size(), std::size_t(3));
        QCOMPARE(posts.at(1).body, posts.at(0).body);
        const Json edited = Json::parse(posts.at(2).body);
        // The edited return is a different booking. Under the old key it could be taken for the
        // one already refused.
        QVERIFY(edited["event_id"] != Json::parse(posts.at(0).body)["event_id"]);
        QCOMPARE(edited["items"][0]["quantity"].get<int>(), 2);
        const auto booked = m_till->fx.backend.snapshot().bookedReturns;
        QCOMPARE(booked.size(), std::size_t(1));
        QCOMPARE(booked.front()["quantity"].get<int>(), 2);
        // Nothing may stay kept here, or a later sync would send a return that is already settled.
        QVERIFY(await(m_till->db->keptReturns()).empty());
    }

    // An exchange whose answer was lost, pressed again while the office
    // cannot be reached: it stays unknown and locked, kept with its number,
    // and goes through once the office is back.
    void offlineResendStaysUnknown()
    {
        open(true);
        chooseExchange();
        // Read before the first press, so the checks below show that one invoice number is taken
        // for the exchange however often it is sent.
        const qint64 counter = m_till->invoiceCounter();
        m_till->fx.backend.loseAnswers("POST", "/terminal/returns");
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_VERIFY(!m_dialog->error().isEmpty());
        // The till goes on calling the same address, so the backend has to come back on the same
        // port.
        const int port = m_till->fx.backend.port();
        m_till->fx.backend.stop();
        QTest::mouseClick(primary(), Qt::LeftButton);
        // Having no connection would normally mean nothing was sent. Here the first request may
        // have arrived, so the sentence must still say that the office may have it.
        POS_TRY_COMPARE(m_dialog->error(),
            QStringLiteral("There is no connection to the office, and it may already have this exchange. Press Complete "
                           "exchange again when online: it is sent with the same reference and cannot be recorded twice."));
        QVERIFY(!part(QStringLiteral("returnMore_ord_7-1"))->isEnabled());
        QVERIFY(!part(QStringLiteral("returnReplacementSearch"))->isEnabled());
        QCOMPARE(await(m_till->db->keptReturns()).size(), std::size_t(1));
        // The resend uses the number already reserved. Taking a new one would change the request
        // and leave a gap in the invoice numbers.
        QCOMPARE(m_till->invoiceCounter(), counter + 1);

        QCOMPARE(m_till->fx.backend.start(port), port);
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_COMPARE(title(), QStringLiteral("Return booked"));
        QCOMPARE(m_till->fx.backend.snapshot().bookedReturns.size(), std::size_t(1));
        QCOMPARE(m_till->invoiceCounter(), counter + 1);
        QVERIFY(await(m_till->db->latestInvoiceNumber()));
    }

    // A scanned code and Enter add the product that has it, once per scan,
    // its scanner variants too; a code no product has is said, adds nothing
    // and stays in the field.
    void scanAddsTheReplacement()
    {
        // Replaces the catalog before the dialog opens, so that both products have known codes to
        // scan.
        await(m_till->db->replaceCatalog(
            {test::shop::item(QStringLiteral("tea"), QStringLiteral("Tea"), 32000, {QStringLiteral("012345678905")}, true),
                test::shop::item(QStringLiteral("rice"), QStringLiteral("Rice"), 12050, {QStringLiteral("8901234567894")})},
            2));
        open(true);
        findBill();
        more(QStringLiteral("ord_7-1"));
        auto* search = part<QLineEdit>(QStringLiteral("returnReplacementSearch"));
        test::typeScan(search, m_till->fx.clock, QStringLiteral("8901234567894"));
        POS_TRY_COMPARE(m_dialog->form().replacementTotal(), qint64(12050));
        QCOMPARE(m_dialog->form().picks().size(), qsizetype(1));
        QCOMPARE(m_dialog->form().picks().first().entry.id(), QStringLiteral("rice"));
        QCOMPARE(m_dialog->form().picks().first().qty, 1);
        // A code that was found empties the field; otherwise the next scan would be added to the
        // end of this one.
        QCOMPARE(search->text(), QString());
        QCOMPARE(m_dialog->error(), QString());
        // The same code again raises the quantity of the pick to 2, 2 x 120.50 = 241.00, and adds
        // no second row.
        test::typeScan(search, m_till->fx.clock, QStringLiteral("8901234567894"));
        POS_TRY_COMPARE(m_dialog->form().replacementTotal(), qint64(2 * 12050));
        QCOMPARE(m_dialog->form().picks().first().qty, 2);
        // The EAN-13 form of tea's UPC-A label.
        test::typeScan(search, m_till->fx.clock, QStringLiteral("0012345678905"));
        // A UPC-A code becomes EAN-13 with a zero in front: 012345678905 is read as 0012345678905.
        // It has to match the stored 12-digit code.
        POS_TRY_COMPARE(m_dialog->form().picks().size(), qsizetype(2));
        QCOMPARE(m_dialog->form().picks().at(1).entry.id(), QStringLiteral("tea"));
        POS_TRY_COMPARE(m_dialog->form().replacementTotal(), qint64(2 * 12050 + 32000));

        test::typeScan(search, m_till->fx.clock, QStringLiteral("8900000000001"));
        POS_TRY_COMPARE(m_dialog->error(), QStringLiteral("No product has the code 8900000000001."));
        QCOMPARE(search->text(), QStringLiteral("8900000000001"));
        QCOMPARE(m_dialog->form().picks().size(), qsizetype(2));
        QCOMPARE(m_dialog->form().picks().first().qty, 2);
        // Each scan ends with Enter, which must not press the primary button: the dialog is still
        // on the exchange and nothing was posted.
        QCOMPARE(title(), QStringLiteral("Exchange items"));
        QCOMPARE(m_till->posts().size(), std::size_t(0));
    }

    // The search is made on a worker: with the interactive pool held the
    // last hits stay, and the new ones come once it is free.
    void replacementSearchRunsOffTheScreen()
    {
        open(true);
        findBill();
        auto* search = part<QLineEdit>(QStringLiteral("returnReplacementSearch"));
        QTest::keyClicks(search, QStringLiteral("te"));
        POS_TRY_COMPARE(shownReplacementHits(), QStringList{QStringLiteral("Tea")});

        // Occupies the pool the search runs on, so no new result can arrive until release.
        test::HeldPool held(WorkPool::interactive());
        QVERIFY(held.held());
        // Typing starts again from an empty field, so the text passes through the single letter r,
        // which is too short to search and clears the old hits.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("ric"));
        // Gives a result that was ready a chance to show, so the empty list proves the search is
        // really waiting.
        QCoreApplication::processEvents();
        // Under two characters the hits went at once; the rest waits.
        QCOMPARE(shownReplacementHits(), QStringList());
        held.release();
        POS_TRY_COMPARE(shownReplacementHits(), QStringList{QStringLiteral("Rice")});
    }

    // An exchange whose answer was lost, closed: the cashier is asked and
    // told, the booking stays kept, and the next sync finishes it. The
    // replacement sale is stored once under its reserved number and the
    // day close counts it.
    void closedExchangeIsFinishedBySync()
    {
        open(true);
        chooseExchange();
        const qint64 counter = m_till->invoiceCounter();
        m_till->fx.backend.loseAnswers("POST", "/terminal/returns");
        QTest::mouseClick(primary(), Qt::LeftButton);
        POS_TRY_COMPARE(m_dialog->error(),
            QStringLiteral("The office may already have this exchange. Press Complete exchange again: it is sent with the "
                           "same reference and cannot be recorded twice."));

        // Back keeps the dialog as it was.
        QTest::mouseClick(cancel(), Qt::LeftButton);
        // A QPointer, so the case can see when the confirmation is deleted and not just hidden.
        QPointer<AppDialog> ask;
        POS_TRY_VERIFY((ask = m_dialog->findChild<AppDialog*>(QStringLiteral("confirmStep"))) && ask->isVisible());
        QCOMPARE(ask->findChild<QLabel*>(QStringLiteral("appDialogBody"))->text(),
            QStringLiteral("The office may already have this exchange. The till keeps it and finishes it at the next sync, "
                           "with the same reference, so it is recorded once."));
        QTest::mouseClick(ask->findChild<QToolButton*>(QStringLiteral("appDialogCancel")), Qt::LeftButton);
        // The confirmation is a child of the dialog and has parts with the same names. While it
        // exists, cancel() might find its button instead of the dialog's own, so it must be gone
        // before the next press.
        POS_TRY_VERIFY(!ask);
        QVERIFY(m_dialog->isVisible());

        QTest::mouseClick(cancel(), Qt::LeftButton);
        POS_TRY_VERIFY((ask = m_dialog->findChild<AppDialog*>(QStringLiteral("confirmStep"))) && ask->isVisible());
        QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        POS_TRY_VERIFY(m_result->finished());
        // The task ends without a return, because the till does not know yet whether the exchange
        // was booked.
        QVERIFY(!m_result->value());
        QCOMPARE(m_till->afterSales, 1);
        // Closing does not give the reserved number back, since the office may already have the
        // exchange under it. The sale itself is not stored yet, as the next check shows.
        QCOMPARE(m_till->invoiceCounter(), counter + 1);
        QVERIFY(!await(m_till->db->latestInvoiceNumber()));

        SyncHooks hooks;
        // Connects the sync to the same taker that kept the booking. The capture lives in the
        // lambda and not in the coroutine, so the stored hook has to outlive the task it starts.
        hooks.settleReturns = [taker = m_till->taker]() -> QCoro::Task<void> { co_await taker->settleKept(); };
        SyncController sync(m_till->db, m_till->container.read(backendProvider), m_till->fx.reporter, m_till->fx.clock,
            QString::fromStdString(m_till->fx.backend.baseUrl()), hooks);
        await(sync.syncNow());
        // The second sync must find nothing left to do: the count of requests below stays at two,
        // the lost one and one resend.
        await(sync.syncNow());

        const auto posts = m_till->posts();
        QCOMPARE(posts.size(), std::size_t(2));
        QCOMPARE(posts.at(1).body, posts.at(0).body);
        QCOMPARE(m_till->fx.backend.snapshot().bookedReturns.size(), std::size_t(1));
        // The number is taken from the first request, so the stored sale is compared with the
        // number reserved before the answer was lost.
        const QString number
            = QString::fromStdString(Json::parse(posts.at(0).body)["exchange"]["invoice_number"].get<std::string>());
        QCOMPARE(m_till->invoiceCounter(), counter + 1);
        QCOMPARE(await(m_till->db->latestInvoiceNumber()), std::optional<QString>(number));
        const DayTotals day = await(loadDayTotals(*m_till->db, m_till->fx.clock.now()));
        QCOMPARE(day.bills, qint64(1));
        QCOMPARE(day.totalMinor, qint64(32000));
        // The day counts the sale in full, 320.00, but only 316.67 came in as cash, because the
        // returned unit paid for 3.33 of it.
        QCOMPARE(day.cashMinor, qint64(32000 - 333));
        QVERIFY(await(m_till->db->keptReturns()).empty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output is included below to give
// it its meta-object.
POS_TEST_MAIN(NewReturnDialogTest)
#include "new_return_dialog_test.moc"
