/*
 * Runs the list of held bills against a cart and a database that are set up anew for each case.
 * Bills are parked through the cart and the dialog is opened on the same container, so a press in
 * the dialog can be checked in the cart and the other way round. The list is read again from the
 * database after a change, which is why many checks wait instead of comparing at once. Two cases
 * keep the database busy on purpose, to look at the time between a press and its effect.
 */
#include "pages/billing/held_bills_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "features/checkout/checkout.h"
#include "pages/billing/cart_fixture.h"
#include "support/busy_worker.h"
#include "support/pending_task.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::CartItemSpec;

class HeldBillsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::CartTill> m_till;

    // Uses isVisibleTo and not isVisible, so rows still count after the dialog itself has closed;
    // the recall case reads the list in that state. Rows hidden inside the dialog are left out.
    QStringList labels(HeldBillsDialog& d)
    {
        QStringList out;
        for (QWidget* row : d.findChildren<QWidget*>(QStringLiteral("heldBill"))) {
            if (row->isVisibleTo(&d)) {
                out << row->findChild<QLabel*>(QStringLiteral("heldBillLabel"))->text();
            }
        }
        return out;
    }
    QList<QWidget*> rows(HeldBillsDialog& d)
    {
        QList<QWidget*> out;
        for (QWidget* row : d.findChildren<QWidget*>(QStringLiteral("heldBill"))) {
            if (row->isVisibleTo(&d)) {
                out << row;
            }
        }
        return out;
    }
    // Makes one held bill per call with one unit of each id. Each step is awaited, so the bills
    // are stored in the order of the calls and the cart is empty again for the next one.
    void holdBill(const QStringList& ids)
    {
        for (const QString& id : ids) {
            test::await(m_till->cart()->addById(id));
        }
        test::await(m_till->cart()->hold());
    }

private slots:
    void init()
    {
        m_till = std::make_unique<test::CartTill>();
        m_till->stock({{QStringLiteral("tea"), QStringLiteral("Tea"), 1000}, {QStringLiteral("dal"), QStringLiteral("Dal"), 2000},
            {QStringLiteral("rice"), QStringLiteral("Rice"), 3000}});
    }
    // The dialogs are locals of the cases, so they are gone before the container they were given.
    void cleanup() { m_till.reset(); }

    void emptyList()
    {
        HeldBillsDialog d(m_till->till.container);
        d.show();
        QVERIFY(test::part<QLabel>(&d, QStringLiteral("heldBillsEmpty"))->isVisible());
        QCOMPARE(test::part<QLabel>(&d, QStringLiteral("heldBillsEmpty"))->text(), QStringLiteral("No bills are on hold."));
        QTest::mouseClick(test::part<QPushButton>(&d, QStringLiteral("heldBillsClose")), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }

    // Newest first with label and time; recalling into a bill in progress
    // parks that bill first and closes the dialog.
    void recallIntoABillInProgress()
    {
        holdBill({QStringLiteral("tea")});
        holdBill({QStringLiteral("dal"), QStringLiteral("rice")});
        test::await(m_till->cart()->addById(QStringLiteral("rice")));

        HeldBillsDialog d(m_till->till.container);
        d.resize(520, 400);
        d.show();
        POS_TRY_COMPARE(rows(d).size(), 2);
        QVERIFY(!test::part<QLabel>(&d, QStringLiteral("heldBillsEmpty"))->isVisible());
        const QStringList shown = labels(d);
        // The label names the first product and counts the other lines: dal and rice give "Dal +1
        // more", tea alone gives just "Tea".
        QVERIFY2(shown[0].startsWith(QStringLiteral("Dal +1 more - ")), qPrintable(shown[0]));
        QVERIFY2(shown[1].startsWith(QStringLiteral("Tea - ")), qPrintable(shown[1]));
        // The expected text is made from the stored time with the dialog's own heldAt, so this
        // pins which bill's time the first row shows and not the format.
        const std::vector<HeldBillRow> held = *m_till->till.container.read(heldBillsProvider)->state().value;
        QCOMPARE(
            rows(d)[0]->findChild<QLabel*>(QStringLiteral("heldBillTime"))->text(), HeldBillsDialog::heldAt(held[0].createdAt));

        // Row 1 is the older bill, tea. The cart holds rice at this point, so rice has to be
        // parked before tea can take its place.
        QTest::mouseClick(rows(d)[1]->findChild<QPushButton*>(QStringLiteral("heldBillRecall")), Qt::LeftButton);
        POS_TRY_VERIFY(!d.isVisible());
        QCOMPARE(m_till->lines(), QStringList{"teax1"});
        // The list read again after the recall: until then it still shows two.
        POS_TRY_VERIFY(labels(d).size() == 2 && labels(d)[0].startsWith(QStringLiteral("Rice - ")));
        QVERIFY(labels(d)[1].startsWith(QStringLiteral("Dal +1 more - ")));
    }

    // Discard deletes at once, without asking.
    void discardAtOnce()
    {
        holdBill({QStringLiteral("tea")});
        holdBill({QStringLiteral("dal")});
        HeldBillsDialog d(m_till->till.container);
        d.show();
        POS_TRY_COMPARE(rows(d).size(), 2);
        auto* discard = rows(d)[0]->findChild<QToolButton*>(QStringLiteral("heldBillDiscard"));
        QCOMPARE(discard->toolTip(), QStringLiteral("Discard"));
        QTest::mouseClick(discard, Qt::LeftButton);
        POS_TRY_COMPARE(rows(d).size(), 1);
        QVERIFY(labels(d)[0].startsWith(QStringLiteral("Tea - ")));
        QVERIFY(d.isVisible());
        // No question was asked.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Passes for the dialog under test, for hidden widgets and for windows that are no
            // QDialog; another visible dialog fails the case.
            QVERIFY(w == &d || !w->isVisible() || !qobject_cast<QDialog*>(w));
        }
    }

    // Two presses of Recall while the database is busy recall the bill
    // once: the second does not park the recalled bill again.
    void recallActsOnceWhenPressedTwice()
    {
        holdBill({QStringLiteral("tea"), QStringLiteral("dal")});
        HeldBillsDialog d(m_till->till.container);
        d.show();
        POS_TRY_COMPARE(rows(d).size(), 1);
        auto* recall = rows(d)[0]->findChild<QPushButton*>(QStringLiteral("heldBillRecall"));
        {
            // Keeps the database occupied until the block ends, so both presses land before the
            // first recall can finish. held() confirms that before anything is pressed.
            test::BusyWorker busy(*m_till->db);
            QVERIFY(busy.held());
            QTest::mouseClick(recall, Qt::LeftButton);
            // The button has to go off within the click itself, with no wait, or the second press
            // would get through.
            QVERIFY(!recall->isEnabled());
            QTest::mouseClick(recall, Qt::LeftButton);
        }
        POS_TRY_VERIFY(!d.isVisible());
        QCOMPARE(m_till->lines(), (QStringList{"teax1", "dalx1"}));
        // A second recall would have parked the bill again and left one row here.
        POS_TRY_COMPARE(labels(d).size(), 0);
        QVERIFY(m_till->cart()->work().state() == CartWork::none);
    }

    // While a payment waits for the database, Recall and Discard are
    // disabled and do nothing; they come back once the sale is stored.
    void rowsWaitForAPayment()
    {
        holdBill({QStringLiteral("dal")});
        // A paired till, so the sale can be stored.
        test::TillFixture& till = m_till->till;
        till.fx.signIn();
        const QDateTime now = till.fx.clock.now();
        test::await(m_till->db->saveTerminal(test::await(till.fx.api->me()), QStringLiteral("install-1"), now, now));
        m_till->signIn({});
        test::await(m_till->cart()->addById(QStringLiteral("tea")));
        m_till->cart()->setCustomer(std::nullopt, QStringLiteral("98450 12345"));
        HeldBillsDialog d(m_till->till.container);
        d.show();
        POS_TRY_COMPARE(rows(d).size(), 1);
        auto* recall = rows(d)[0]->findChild<QPushButton*>(QStringLiteral("heldBillRecall"));
        auto* discard = rows(d)[0]->findChild<QToolButton*>(QStringLiteral("heldBillDiscard"));
        const bool includesTax = test::await(billIncludesTax(*m_till->db, std::nullopt));
        // Priced from the cart's own lines with the tax setting in force, so the payment matches
        // the bill without a fixed number here.
        const qint64 total = priceCart(m_till->cart()->state().items, includesTax).totalMinor;
        // Declared outside the block because the payment starts while the database is held and can
        // only finish after it is released.
        std::optional<test::PendingTask<SavedSale>> paying;
        {
            test::BusyWorker busy(*m_till->db);
            QVERIFY(busy.held());
            paying.emplace(m_till->cart()->checkout({NewPayment{QStringLiteral("cash"), total, {}}}));
            // Checked without a wait: the rows must be off by the time checkout has handed back
            // its task.
            QVERIFY(!recall->isEnabled());
            QVERIFY(!discard->isEnabled());
            QTest::mouseClick(recall, Qt::LeftButton);
            QTest::mouseClick(discard, Qt::LeftButton);
            QVERIFY(d.isVisible());
        }
        QVERIFY(paying->wait());
        QVERIFY(!paying->failed());
        // Empty lines show two things: the sale took the tea, and the press on Recall did not
        // bring the dal into the cart.
        QVERIFY(m_till->lines().isEmpty());
        QCOMPARE(labels(d).size(), 1);
        QVERIFY(labels(d)[0].startsWith(QStringLiteral("Dal - ")));
        // The row is looked up again instead of using the earlier pointer, since the list may have
        // been rebuilt in the meantime.
        POS_TRY_VERIFY(rows(d)[0]->findChild<QPushButton*>(QStringLiteral("heldBillRecall"))->isEnabled());
    }
};

POS_TEST_MAIN(HeldBillsDialogTest)
#include "held_bills_dialog_test.moc"
