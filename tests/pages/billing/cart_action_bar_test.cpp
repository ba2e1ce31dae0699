/*
 * Clicks the chips of the cart action bar and checks the messages it emits, the dialogs it opens
 * and the lines left in the bill. Each test gets a new CartTill with its own database; open()
 * stocks it and then builds the bar on its container, and tests that need a role sign in before
 * that. Much of the work ends later on the event loop, so results are awaited with the POS_TRY
 * macros. Where a second press must land during the first one's work, a BusyWorker keeps the
 * database occupied.
 */
#include "pages/billing/cart_action_bar.h"

#include <QDialog>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "pages/billing/cart_fixture.h"
#include "support/busy_worker.h"
#include "support/db_support.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::CartItemSpec;

namespace {

const QList<CartItemSpec> kCatalog{
    {QStringLiteral("tea"), QStringLiteral("Assam Tea"), 25000, {QStringLiteral("8901000000017")}},
    {QStringLiteral("dal"), QStringLiteral("Toor Dal"), 9000, {}},
};

// The top-level widget of that name once it shows.
template <class W = QWidget>
W* shown(const QString& name)
{
    // Dialogs are windows of their own, so they are looked up among the application's top-level
    // widgets. The result is also null when the visible widget of that name is not a W, because
    // the cast then fails.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return qobject_cast<W*>(w);
        }
    }
    return nullptr;
}

} // namespace

class CartActionBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::CartTill> m_till;
    std::unique_ptr<QWidget> m_host;
    // Belongs to m_host, so it may be used from open() until cleanup() and must not be deleted
    // here.
    CartActionBar* m_bar = nullptr;

    QPushButton* chip(const QString& name) { return test::part<QPushButton>(m_bar, name); }

    void open()
    {
        m_till->stock(kCatalog);
        m_host = std::make_unique<QWidget>();
        m_bar = new CartActionBar(m_till->till.container, m_host.get());
        m_host->resize(900, 200);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get(), pos::test::kWaitMs));
    }

    // Waits for the add to finish, so the line is in the bill, and selected, when this returns.
    void addLine(const QString& id) { test::await(m_till->cart()->addById(id)); }

private slots:
    void init() { m_till = std::make_unique<test::CartTill>(); }
    void cleanup()
    {
        // The widgets go first, since the bar was built on the till's container.
        m_host.reset();
        m_till.reset();
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("message");
        const QStringList all{"orders:discount", "orders:return"};
        QTest::newRow("hold, empty") << all << false << "cartHold"
                                     << "There is nothing to hold.";
        // Two reasons to refuse apply here, the role and the missing selection; the role must be
        // the one named.
        QTest::newRow("discount, no permission, no selection") << QStringList{"orders:return"} << true << "cartDiscount"
                                                               << "Your role cannot give discounts.";
        // An empty list means that refusals() signs nobody in, which must read the same as a role
        // without the permission.
        QTest::newRow("discount, nobody signed in") << QStringList() << true << "cartDiscount"
                                                    << "Your role cannot give discounts.";
        QTest::newRow("discount, no selection") << all << true << "cartDiscount"
                                                << "Tap a line in the bill first.";
        // "x" is a role with neither order permission: the message is about the selection, so
        // removing a line does not depend on those permissions.
        QTest::newRow("remove, no selection") << QStringList{"x"} << true << "cartRemoveItem"
                                              << "Tap a line in the bill first.";
        QTest::newRow("return, no permission") << QStringList{"orders:discount"} << false << "cartReturn"
                                               << "Your role cannot take returns.";
        QTest::newRow("exchange, no permission") << QStringList{"orders:discount"} << false << "cartExchange"
                                                 << "Your role cannot take returns.";
        QTest::newRow("last bill, never sold") << all << false << "cartLastBill"
                                               << "No bill has been made on this till yet.";
    }
    // Each refusal is one message and leaves the bill as it was.
    void refusals()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, withLine);
        QFETCH(QString, chip);
        QFETCH(QString, message);
        if (!permissions.isEmpty()) {
            m_till->signIn(permissions);
        }
        open();
        if (withLine) {
            addLine(QStringLiteral("tea"));
            // A newly added line is selected, so the selection is dropped here to get a bill with
            // a line but no selected one.
            m_till->cart()->select(std::nullopt);
        }
        const QStringList before = m_till->lines();
        QSignalSpy messages(m_bar, &CartActionBar::message);
        // The fetched column named chip hides the method of the same name, hence the this->.
        QTest::mouseClick(this->chip(chip), Qt::LeftButton);
        // Waited for, because a refusal such as that of the last bill comes after a database
        // lookup.
        POS_TRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), message);
        QCOMPARE(m_till->lines(), before);
    }

    // Holding parks and clears the bill; the chip counts the held bills.
    void holdCountsHeldBills()
    {
        open();
        QCOMPARE(chip(QStringLiteral("cartHeldBills"))->text(), QStringLiteral("Held bills"));
        QSignalSpy messages(m_bar, &CartActionBar::message);
        for (int i = 1; i <= 3; ++i) {
            addLine(QStringLiteral("tea"));
            QTest::mouseClick(chip(QStringLiteral("cartHold")), Qt::LeftButton);
            // The message marks the end of the hold, so the bill is checked for being empty after
            // it. Round i expects i messages in total: three rounds give three messages and a chip
            // that reads "Held bills (3)".
            POS_TRY_COMPARE(messages.count(), i);
            QCOMPARE(messages.last().first().toString(), QStringLiteral("Bill held. Recall it from Held bills."));
            QCOMPARE(m_till->lines(), QStringList());
        }
        POS_TRY_COMPARE(chip(QStringLiteral("cartHeldBills"))->text(), QStringLiteral("Held bills (3)"));
    }

    // Two presses of Hold Bill while the database is busy park the bill
    // once: the chip is disabled (and greyed) from the first press until the
    // bill is parked. Clear Cart waits with it.
    void holdActsOnceWhenPressedTwice()
    {
        open();
        addLine(QStringLiteral("tea"));
        QSignalSpy messages(m_bar, &CartActionBar::message);
        QPushButton* hold = chip(QStringLiteral("cartHold"));
        {
            // While this block lasts, the database is occupied and the first hold cannot finish,
            // so the presses below fall within its run.
            test::BusyWorker busy(*m_till->db);
            QVERIFY(busy.held());
            QTest::mouseClick(hold, Qt::LeftButton);
            // Checked straight after the click, without waiting: the chip must be disabled by the
            // press itself, not by a later answer.
            QVERIFY(!hold->isEnabled());
            QVERIFY(!chip(QStringLiteral("cartClear"))->isEnabled());
            QTest::mouseClick(hold, Qt::LeftButton);
            QTest::mouseClick(chip(QStringLiteral("cartClear")), Qt::LeftButton);
            QVERIFY(!shown(QStringLiteral("clearBillDialog")));
        }
        POS_TRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Bill held. Recall it from Held bills."));
        POS_TRY_VERIFY(hold->isEnabled());
        QVERIFY(chip(QStringLiteral("cartClear"))->isEnabled());
        const auto read = [](Connection& c) { return HeldBillStore::heldBillsIn(c); };
        // Counts the held bills in the database as well, since a single message alone would not
        // prove that a single bill was stored.
        QCOMPARE(test::runNow(*m_till->db, read).size(), size_t(1));
    }

    // Last bill pressed again while its lookup runs acts once.
    void lastBillActsOnceWhenPressedTwice()
    {
        open();
        QSignalSpy messages(m_bar, &CartActionBar::message);
        QPushButton* last = chip(QStringLiteral("cartLastBill"));
        {
            test::BusyWorker busy(*m_till->db);
            QVERIFY(busy.held());
            QTest::mouseClick(last, Qt::LeftButton);
            // The second press comes while the worker is still occupied, so the lookup of the
            // first cannot have answered yet.
            QTest::mouseClick(last, Qt::LeftButton);
        }
        POS_TRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("No bill has been made on this till yet."));
        // A second lookup would have answered before this later read.
        const auto nothing = [](Connection&) { return 0; };
        test::runNow(*m_till->db, nothing);
        // Delivers any answer that is already queued, so a second message would be counted by the
        // check that follows.
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 1);
    }

    void clearAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Clear") << "clearBillClear" << true;
        QTest::newRow("Cancel") << "clearBillCancel" << false;
        // An empty answer stands for the Escape key instead of a button name.
        QTest::newRow("Escape") << "" << false;
    }
    void clearAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cleared);
        open();
        // An empty bill opens no dialog.
        QTest::mouseClick(chip(QStringLiteral("cartClear")), Qt::LeftButton);
        QVERIFY(!shown(QStringLiteral("clearBillDialog")));

        addLine(QStringLiteral("tea"));
        QTest::mouseClick(chip(QStringLiteral("cartClear")), Qt::LeftButton);
        QMessageBox* box = nullptr;
        // The assignment sits inside the retried condition, so box is set at the moment the dialog
        // is found.
        POS_TRY_VERIFY((box = shown<QMessageBox>(QStringLiteral("clearBillDialog"))));
        QCOMPARE(box->informativeText(), QStringLiteral("Every line is removed. Use Hold Bill to keep it for later."));
        if (answer.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            QTest::mouseClick(test::part<QPushButton>(box, answer), Qt::LeftButton);
        }
        POS_TRY_VERIFY(!shown(QStringLiteral("clearBillDialog")));
        POS_TRY_COMPARE(m_till->lines(), cleared ? QStringList() : QStringList{"teax1"});
        QCoreApplication::processEvents();
        // For Cancel and Escape the check above passes at once, as the bill has not changed yet.
        // After a turn of the event loop this one catches a clear that comes late.
        QCOMPARE(m_till->lines(), cleared ? QStringList() : QStringList{"teax1"});
    }

    // With a selected line, Remove Item removes it without asking; Discount
    // opens the discount dialog for it.
    void selectedLineActions()
    {
        m_till->signIn({QStringLiteral("orders:discount")});
        open();
        addLine(QStringLiteral("tea"));
        // Added last, so dal is the selected line at index 1; both chips below must act on it and
        // leave tea alone.
        addLine(QStringLiteral("dal"));
        QTest::mouseClick(chip(QStringLiteral("cartDiscount")), Qt::LeftButton);
        QDialog* dialog = nullptr;
        POS_TRY_VERIFY((dialog = shown<QDialog>(QStringLiteral("discountDialog"))));
        dialog->reject();
        POS_TRY_VERIFY(!shown(QStringLiteral("discountDialog")));
        // Rejecting the dialog must leave the line without a discount.
        QCOMPARE(m_till->cart()->state().items[1].discountMinor, 0);

        QTest::mouseClick(chip(QStringLiteral("cartRemoveItem")), Qt::LeftButton);
        QCOMPARE(m_till->lines(), QStringList{"teax1"});
    }

    // The return dialog closed without a booking says nothing.
    void returnClosedSaysNothing()
    {
        m_till->signIn({QStringLiteral("orders:return")});
        open();
        QSignalSpy messages(m_bar, &CartActionBar::message);
        QTest::mouseClick(chip(QStringLiteral("cartExchange")), Qt::LeftButton);
        QDialog* dialog = nullptr;
        POS_TRY_VERIFY((dialog = shown<QDialog>(QStringLiteral("newReturnDialog"))));
        // The title is what shows that the exchange chip opened the dialog, whose object name
        // speaks of a return.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Exchange items"));
        QTest::mouseClick(test::part<QAbstractButton>(dialog, QStringLiteral("appDialogCancel")), Qt::LeftButton);
        POS_TRY_VERIFY(!shown(QStringLiteral("newReturnDialog")));
        // Lets a late message arrive before the count is taken, or the check for none would prove
        // little.
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 0);
    }
};

POS_TEST_MAIN(CartActionBarTest)
#include "cart_action_bar_test.moc"
