/*
 * Drives the line discount dialog with real key presses and clicks, and checks both what it shows
 * and what its task resolves to. Every case starts with a new shown parent window, and the dialog
 * is found under it by object name. PendingTask holds the task from showDiscountDialog, so a case
 * can inspect the dialog before there is an answer. The answers to tell apart are an amount in
 * minor units, 0 for a field submitted empty, and nullopt for a dialog left without submitting.
 */
#include "pages/billing/discount_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/pending_task.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::PendingTask;

namespace {

// Two units at 150.00 make a line of 300.00, the ceiling the refusal case goes over by one minor
// unit.
CartItem line(qint64 discountMinor = 0)
{
    CartItem item;
    item.variantId = QStringLiteral("v1");
    item.name = QStringLiteral("Basmati rice 5 kg");
    item.qty = 2;
    item.unitPriceMinor = 15000;
    item.basePriceMinor = 15000;
    item.discountMinor = discountMinor;
    return item;
}

} // namespace

class DiscountDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_parent;

    // Looked up again on each call, because one case opens several dialogs in turn. It is null
    // once the dialog is gone, so field() and error() may only be used while one is open.
    DiscountDialog* dialog() { return m_parent->findChild<DiscountDialog*>(QStringLiteral("discountDialog")); }
    QLineEdit* field() { return dialog()->findChild<QLineEdit*>(QStringLiteral("discountField")); }
    QLabel* error() { return dialog()->findChild<QLabel*>(QStringLiteral("discountError")); }
    // An empty text just clears the field: keyClicks then sends nothing after the Backspace.
    void retype(const QString& text)
    {
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::keyClicks(field(), text);
    }

private slots:
    void init()
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(800, 600);
        m_parent->show();
    }
    void cleanup() { m_parent.reset(); }

    // Apply or Enter submit; a refused amount keeps the dialog open with its
    // sentence, which stays while the cashier types and goes with the next
    // submit.
    void submitsTheAmountOrSaysWhy_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("apply") << false;
        QTest::newRow("enter") << true;
    }
    void submitsTheAmountOrSaysWhy()
    {
        QFETCH(bool, byEnter);
        PendingTask<std::optional<qint64>> result(showDiscountDialog(m_parent.get(), line()));
        QVERIFY(dialog());
        QCOMPARE(dialog()->windowTitle(), QStringLiteral("Line discount"));
        QCOMPARE(dialog()->findChild<QLabel*>(QStringLiteral("discountLine"))->text(),
            QStringLiteral("Basmati rice 5 kg\n2 x ₹150.00 = ₹300.00"));
        POS_TRY_COMPARE(QApplication::focusWidget(), field());
        const auto submit = [&] {
            if (byEnter)
                QTest::keyClick(field(), Qt::Key_Return);
            else
                QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("discountApply")), Qt::LeftButton);
        };

        QTest::keyClicks(field(), QStringLiteral("300.01"));
        submit();
        QVERIFY(!result.finished());
        QVERIFY(error()->isVisible());
        QCOMPARE(error()->text(), QStringLiteral("The discount cannot be more than the line (₹300.00)."));
        // This leaves 300.0, which is no longer more than the line, yet the sentence stays because
        // only a submit judges the text again.
        QTest::keyClick(field(), Qt::Key_Backspace);
        QVERIFY(error()->isVisible());

        retype(QStringLiteral("-5"));
        submit();
        QCOMPARE(error()->text(), QStringLiteral("Enter an amount like 50 or 49.50."));

        // A single decimal counts as tens of minor units: 49.5 gives 4950, not 4905.
        retype(QStringLiteral("49.5"));
        submit();
        QVERIFY(result.wait(pos::test::kWaitMs));
        QCOMPARE(result.value(), std::optional<qint64>(4950));
    }

    void prefillEmptyAndCancel()
    {
        {
            PendingTask<std::optional<qint64>> result(showDiscountDialog(m_parent.get(), line(2500)));
            QCOMPARE(field()->text(), QStringLiteral("25.00"));
            retype(QString());
            QTest::keyClick(field(), Qt::Key_Return);
            QVERIFY(result.wait(pos::test::kWaitMs));
            QCOMPARE(result.value(), std::optional<qint64>(0));
            // The dialog may outlive its result for a moment. Without this wait the next block
            // could find the old dialog by name.
            POS_TRY_VERIFY(!dialog());
        }
        {
            PendingTask<std::optional<qint64>> result(showDiscountDialog(m_parent.get(), line()));
            POS_TRY_VERIFY(dialog());
            QCOMPARE(field()->text(), QString());
            QTest::keyClicks(field(), QStringLiteral("10"));
            // The typed 10 is dropped: the result is nullopt, not 1000.
            QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("discountCancel")), Qt::LeftButton);
            QVERIFY(result.wait(pos::test::kWaitMs));
            QCOMPARE(result.value(), std::nullopt);
            POS_TRY_VERIFY(!dialog());
        }
        {
            PendingTask<std::optional<qint64>> result(showDiscountDialog(m_parent.get(), line()));
            QTest::keyClick(field(), Qt::Key_Escape);
            QVERIFY(result.wait(pos::test::kWaitMs));
            QCOMPARE(result.value(), std::nullopt);
            POS_TRY_VERIFY(!dialog());
        }
        // A parent that goes takes the dialog with it.
        PendingTask<std::optional<qint64>> result(showDiscountDialog(m_parent.get(), line()));
        // The waiting task must still end when its dialog is destroyed. Afterwards dialog() can't
        // be called, as it goes through m_parent.
        m_parent.reset();
        QVERIFY(result.wait(pos::test::kWaitMs));
        QCOMPARE(result.value(), std::nullopt);
    }
};

POS_TEST_MAIN(DiscountDialogTest)
#include "discount_dialog_test.moc"
