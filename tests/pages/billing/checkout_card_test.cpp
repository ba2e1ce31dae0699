/*
 * Drives the checkout card as a cashier would, with key and mouse events, and checks both what the
 * card shows and what reaches the database. Each test gets a new till and a card built on the
 * till's container; the till side fills the cart and hands back the last sale. Widgets are found
 * by object name, so renaming one in the card breaks these tests. A completed payment opens a
 * receipt form that must be closed before the card is free again, which is why successful payments
 * end in closeReceipt().
 */
#include "pages/billing/checkout_card.h"

#include "pages/billing/checkout_till.h"
#include "pages/billing/receipt_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CheckoutTill;
using pos::test::part;

namespace {

// Compared word for word with both the card's error() and its visible label, so the wording has to
// match exactly.
const QString kPhoneMissing = QStringLiteral("Enter the customer's mobile number (10 digits) before taking payment.");

// Replaces a field's text through key events. A failed QVERIFY here marks the test as failed but
// returns only from this helper, so the calling test carries on.
void typeInto(QWidget* root, const QString& name, const QString& text)
{
    auto* edit = part<QLineEdit>(root, name);
    QVERIFY(edit);
    // Select and delete rather than setText(), which would not emit textEdited; on an empty field
    // the Backspace does nothing.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Characters arrive one at a time, so the card also sees each half-typed value on the way to
    // the full text.
    QTest::keyClicks(edit, text);
}

// Gives an empty string for a missing or hidden label as well as for a blank one. Visibility is
// judged relative to root, so it doesn't depend on the window itself being on screen.
QString textOf(QWidget* root, const QString& name)
{
    auto* label = part<QLabel>(root, name);
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

} // namespace

class CheckoutCardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CheckoutTill> m_till;
    std::unique_ptr<CheckoutCard> m_card;

    QPushButton* pay() { return part<QPushButton>(m_card.get(), QStringLiteral("checkoutPay")); }
    QPushButton* method(const char* key)
    {
        // The key completes the object name: "card" finds checkoutMethod_card.
        return part<QPushButton>(m_card.get(), QStringLiteral("checkoutMethod_") + QString::fromLatin1(key));
    }
    // Counts sales waiting in the outbox, which shows whether a press of Pay really saved
    // something.
    qsizetype queued() { return await(m_till->db->pendingOutbox()).size(); }
    ReceiptDialog* receipt()
    {
        // A closed form can still be a child of the card, so only a visible one counts as the
        // current receipt.
        for (ReceiptDialog* d : m_card->findChildren<ReceiptDialog*>(QStringLiteral("receiptDialog"))) {
            if (d->isVisible()) {
                return d;
            }
        }
        return nullptr;
    }
    // Pay stays busy while the receipt form is open and frees when it closes.
    void closeReceipt()
    {
        POS_TRY_VERIFY(receipt());
        QVERIFY(m_card->isBusy());
        QVERIFY(!pay()->isEnabled());
        // Rejecting only dismisses the form; the sale is already saved while it is open.
        receipt()->reject();
        POS_TRY_VERIFY(!m_card->isBusy());
    }

private slots:
    void init()
    {
        m_till = std::make_unique<CheckoutTill>();
        m_card = std::make_unique<CheckoutCard>(m_till->container);
        m_card->resize(460, 1500);
        m_card->show();
    }
    void cleanup()
    {
        // The card goes first because it was built on the till's container.
        m_card.reset();
        m_till.reset();
    }

    // A whole sale as the cashier makes it: two teas, the customer's number,
    // the cash typed with a comma; Pay saves it and empties the inputs.
    void wholeSaleFromTypedCash()
    {
        m_till->add(QStringLiteral("tea"), 2);
        // Two teas at ₹320.00 make ₹640.00.
        POS_TRY_COMPARE(pay()->text(), QStringLiteral("PAY ₹640.00"));
        typeInto(m_card.get(), QStringLiteral("customerPhone"), QStringLiteral("98450 12345"));
        typeInto(m_card.get(), QStringLiteral("checkoutCashReceived"), QStringLiteral("1,000"));
        // 1,000.00 less 640.00 leaves 360.00, so the comma is read as a thousands separator. There
        // is no wait: the label follows the typing directly.
        QCOMPARE(textOf(m_card.get(), QStringLiteral("checkoutChange")), QStringLiteral("Change to give back: ₹360.00"));
        // The name is filled in from the phone number some time after the typing. Pay must wait
        // for it, or the sale checked below could be saved without a name.
        POS_TRY_COMPARE(m_till->cart->state().customerName, QStringLiteral("Priya Sharma"));

        QTest::mouseClick(pay(), Qt::LeftButton);
        POS_TRY_VERIFY(receipt());
        // The form has the sale and the cash tendered: it tells the change.
        POS_TRY_VERIFY(part<QLabel>(receipt(), QStringLiteral("receiptChange"))->text().contains(QStringLiteral("₹360.00")));
        QVERIFY(receipt()->document().has_value());
        QCOMPARE(receipt()->document()->billNo, m_till->lastSale()->invoiceNumber);
        closeReceipt();
        const std::optional<SavedSale> sale = m_till->lastSale();
        QVERIFY(sale);
        QCOMPARE(sale->sale.totalMinor, 64000);
        // The payment records the bill's 64000 minor units, not the 1,000 rupees handed over.
        QCOMPARE(sale->sale.payments, (QList<NewPayment>{NewPayment{QStringLiteral("cash"), 64000, std::nullopt}}));
        // The number is saved without its space and with the +91 prefix.
        QCOMPARE(sale->sale.customerPhone, std::optional<QString>(QStringLiteral("+919845012345")));
        QCOMPARE(sale->sale.customerName, std::optional<QString>(QStringLiteral("Priya Sharma")));
        QCOMPARE(m_till->afterSales, 1);
        QCOMPARE(part<QLineEdit>(m_card.get(), QStringLiteral("checkoutCashReceived"))->text(), QString());
        QCOMPARE(m_card->method(), CheckoutMethod::cash);
        QVERIFY(!pay()->isEnabled()); // the cart is empty now
    }

    // Checkout's refusal is shown and nothing else changes; the cashier
    // mends the input and the same panel takes the payment.
    void refusalShownThenPanelUsable()
    {
        m_till->add(QStringLiteral("rice"));
        QTest::mouseClick(method("card"), Qt::LeftButton);
        QTest::mouseClick(pay(), Qt::LeftButton);
        POS_TRY_COMPARE(m_card->error(), std::optional<QString>(kPhoneMissing));
        QCOMPARE(textOf(m_card.get(), QStringLiteral("checkoutError")), kPhoneMissing);
        QVERIFY(!m_card->isBusy());
        QVERIFY(pay()->isEnabled());
        QCOMPARE(m_till->cart->state().items.size(), 1);

        typeInto(m_card.get(), QStringLiteral("customerPhone"), QStringLiteral("9123456789"));
        QTest::mouseClick(pay(), Qt::LeftButton);
        // The phone is checked before the reference, so this second refusal appears only once the
        // number is in.
        POS_TRY_COMPARE(m_card->error(),
            std::optional<QString>(
                QStringLiteral("Enter the card machine's reference (approval code) for card and UPI payments.")));
        typeInto(m_card.get(), QStringLiteral("checkoutReference"), QStringLiteral("AP1234"));
        QTest::mouseClick(pay(), Qt::LeftButton);
        closeReceipt();
        QCOMPARE(m_card->error(), std::nullopt);
        // One rice is ₹120.50, held as 12050 minor units.
        QCOMPARE(m_till->lastSale()->sale.payments,
            (QList<NewPayment>{NewPayment{QStringLiteral("card"), 12050, QStringLiteral("AP1234")}}));
        // The method stays; its reference is emptied.
        QCOMPARE(m_card->method(), CheckoutMethod::card);
        QCOMPARE(part<QLineEdit>(m_card.get(), QStringLiteral("checkoutReference"))->text(), QString());
    }

    // While a payment runs, Pay is off and a second press does nothing.
    void secondPressWhileBusy()
    {
        m_till->add(QStringLiteral("rice"));
        typeInto(m_card.get(), QStringLiteral("customerPhone"), QStringLiteral("9123456789"));
        QTest::mouseClick(pay(), Qt::LeftButton);
        // Checked without waiting, so the card has to turn busy within the click itself, before
        // any event loop runs.
        QVERIFY(m_card->isBusy());
        QVERIFY(!pay()->isEnabled());
        QTest::mouseClick(pay(), Qt::LeftButton);
        closeReceipt();
        // One queued sale proves that the second press did not save another.
        QCOMPARE(queued(), 1);
        QCOMPARE(m_card->error(), std::nullopt);
    }

    // Split on the card: the balance follows the typed amounts, and an
    // unreadable amount stops Pay before anything is sent.
    void splitOnTheCard()
    {
        m_till->add(QStringLiteral("tea"));
        typeInto(m_card.get(), QStringLiteral("customerPhone"), QStringLiteral("9123456789"));
        QTest::mouseClick(method("split"), Qt::LeftButton);
        QCOMPARE(textOf(m_card.get(), QStringLiteral("checkoutSplitBalance")), QStringLiteral("Still to pay: ₹320.00"));
        QVERIFY(!pay()->isEnabled());
        typeInto(m_card.get(), QStringLiteral("checkoutSplitAmount0"), QStringLiteral("12.345"));
        typeInto(m_card.get(), QStringLiteral("checkoutSplitAmount1"), QStringLiteral("320"));
        // The unreadable 12.345 counts as nothing in the balance, so 320 alone covers the bill and
        // Pay is enabled. The refusal comes only on the press.
        QCOMPARE(textOf(m_card.get(), QStringLiteral("checkoutSplitBalance")), QStringLiteral("Fully paid"));
        QVERIFY(pay()->isEnabled());
        QTest::mouseClick(pay(), Qt::LeftButton);
        QCOMPARE(m_card->error(), std::optional<QString>(QStringLiteral("Enter each amount like 500 or 499.50.")));
        QVERIFY(!m_card->isBusy());
        QCOMPARE(queued(), 0);

        typeInto(m_card.get(), QStringLiteral("checkoutSplitAmount0"), QStringLiteral("120"));
        // 120 and 320 make 440, which is 120 more than the 320 due; lowering the second amount to
        // 200 settles it exactly.
        QCOMPARE(textOf(m_card.get(), QStringLiteral("checkoutSplitBalance")), QStringLiteral("Over by ₹120.00"));
        typeInto(m_card.get(), QStringLiteral("checkoutSplitAmount1"), QStringLiteral("200"));
        typeInto(m_card.get(), QStringLiteral("checkoutSplitReference1"), QStringLiteral("UPI-77"));
        QTest::mouseClick(pay(), Qt::LeftButton);
        closeReceipt();
        QCOMPARE(m_till->lastSale()->sale.payments.size(), 2);
        QCOMPARE(m_till->lastSale()->sale.payments.at(1), (NewPayment{QStringLiteral("upi"), 20000, QStringLiteral("UPI-77")}));
        // The next bill, still empty, is not said to be paid.
        QVERIFY(m_till->cart->state().isEmpty());
        QVERIFY(!part<QWidget>(m_card.get(), QStringLiteral("checkoutSplitBalance"))->isVisibleTo(m_card.get()));
    }

    // A wheel passing over a closed split box that has no focus leaves its
    // method alone and scrolls the form instead.
    void wheelOverSplitMethodChangesNothing()
    {
        m_till->add(QStringLiteral("tea"));
        QTest::mouseClick(method("split"), Qt::LeftButton);
        auto* box = part<QComboBox>(m_card.get(), QStringLiteral("checkoutSplitMethod0"));
        // The rule under test holds only for a box without focus, so this precondition is checked
        // first.
        QVERIFY(!box->hasFocus());
        QCOMPARE(box->currentText(), QStringLiteral("Cash"));
        // A delta of 120 is one wheel notch. Two go one way and one goes back, so the steps don't
        // simply cancel out.
        for (const int delta : {-120, -120, 120}) {
            const QPointF at(box->width() / 2.0, box->height() / 2.0);
            QWheelEvent wheel(
                at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the box and handled before the call returns, so the text can be
            // checked at once.
            QApplication::sendEvent(box, &wheel);
        }
        QCOMPARE(box->currentText(), QStringLiteral("Cash"));
        // The reference field stays hidden while the row's method is Cash.
        QVERIFY(!part<QWidget>(m_card.get(), QStringLiteral("checkoutSplitReference0"))->isVisibleTo(m_card.get()));
    }

    // On account shows only for the account with credit, and the selection
    // falls back to cash when the account leaves the cart.
    void onAccountFollowsTheCart()
    {
        m_till->add(QStringLiteral("rice"));
        QVERIFY(!method("account")->isVisibleTo(m_card.get()));
        // Having an account is not enough: this one doesn't bring up the button, while acct-1
        // does.
        await(m_till->cart->setAccount(QStringLiteral("acct-2")));
        QVERIFY(!method("account")->isVisibleTo(m_card.get()));
        await(m_till->cart->setAccount(QStringLiteral("acct-1")));
        QVERIFY(method("account")->isVisibleTo(m_card.get()));
        QTest::mouseClick(method("account"), Qt::LeftButton);
        QCOMPARE(m_card->method(), CheckoutMethod::account);
        QCOMPARE(textOf(m_card.get(), QStringLiteral("checkoutAccountNote")),
            QStringLiteral("The whole bill goes on Kaveri Traders account, due in 15 days. Their credit is checked with "
                           "the server first, so this needs a connection."));
        await(m_till->cart->setAccount(std::nullopt));
        QCOMPARE(m_card->method(), CheckoutMethod::cash);
        QVERIFY(!method("account")->isVisibleTo(m_card.get()));
    }

    // Emptying the cart empties what was typed for the payment.
    void emptiedCartResetsInputs()
    {
        m_till->add(QStringLiteral("rice"));
        // Text that is no amount gets the same refusal as too little cash, and nothing is queued.
        typeInto(m_card.get(), QStringLiteral("checkoutCashReceived"), QStringLiteral("abc"));
        QTest::mouseClick(pay(), Qt::LeftButton);
        QCOMPARE(m_card->error(), std::optional<QString>(QStringLiteral("The cash received is less than the bill.")));
        QCOMPARE(queued(), 0);
        // The checks below don't wait, so the card must reset itself during this call.
        m_till->cart->clear();
        QCOMPARE(part<QLineEdit>(m_card.get(), QStringLiteral("checkoutCashReceived"))->text(), QString());
        QCOMPARE(m_card->error(), std::nullopt);
        QVERIFY(!pay()->isEnabled());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
POS_TEST_MAIN(CheckoutCardTest)
#include "checkout_card_test.moc"
