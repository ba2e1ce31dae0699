#include "features/cart/cart_providers.h"
#include "features/navigation/app_route.h"
#include "pages/billing/cart_card.h"
#include "pages/login/login_screen.h"
#include "shell/app_gate.h"
#include "shell/shell_fixture.h"
#include "widgets/controls/search_field.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;
using pos::test::part;

namespace {


CatalogItem tea()
{
    CatalogItem i;
    i.id = QStringLiteral("tea");
    i.productId = QStringLiteral("p-tea");
    i.sku = QStringLiteral("SKU-TEA");
    i.name = i.productName = QStringLiteral("Tea");
    i.variantName = QStringLiteral("Default");
    i.priceMinor = 32000;
    i.taxRateBps = 1800;
    i.barcode = QStringLiteral("8901000000017");
    i.barcodes = {*i.barcode};
    return i;
}

// A dialog open on a page: a field and a button.
QDialog* openDialog(QWidget* over, const QString& name)
{
    auto* dialog = new QDialog(over);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("dialogField"));
    layout->addWidget(field);
    auto* button = new QPushButton(QStringLiteral("OK"));
    button->setObjectName(QStringLiteral("dialogButton"));
    layout->addWidget(button);
    dialog->open();
    field->setFocus();
    return dialog;
}

} // namespace

// The screen lock over a signed-in till on its billing page.
class ScreenLockTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> m_fx;
    std::unique_ptr<AppGate> m_gate;

    test::FakeClock& clock() { return m_fx->clock; }
    CartController& cart() { return *m_fx->till.container.read(cartControllerProvider); }
    LoginScreen* overlay() { return m_gate->findChild<LoginScreen*>(QStringLiteral("screenLock")); }
    SearchField* search() { return part<SearchField>(m_gate.get(), QStringLiteral("cartSearch")); }

    // Asha at the billing page with one tea on the bill.
    void openBill()
    {
        // Tokens too: the gate's status checks ask the backend.
        m_fx->till.fx.signIn();
        m_fx->pair({}, clock().now());
        test::await(m_fx->db->replaceCatalog({tea()}, 1));
        m_fx->signIn(QStringLiteral("Asha"), {});
        m_fx->till.container.read(appRouteProvider)->go(AppRoute::billing);
        m_gate = std::make_unique<AppGate>(m_fx->till.container, clock());
        m_gate->resize(1280, 800);
        m_gate->show();
        QVERIFY(QTest::qWaitForWindowActive(m_gate.get(), pos::test::kWaitMs));
        QCOMPARE(m_gate->screen(), GateScreen::shell);
        POS_TRY_VERIFY(search() && search()->hasFocus());
        auto* card = part<CartCard>(m_gate.get(), QStringLiteral("cartCard"));
        QSignalSpy handled(card, &CartCard::codeHandled);
        test::typeScan(search(), clock(), QStringLiteral("8901000000017"));
        POS_TRY_COMPARE(handled.count(), 1);
        QCOMPARE(cart().state().itemCount(), 1);
        QCOMPARE(m_gate->screen(), GateScreen::shell);
    }

    void lock()
    {
        m_fx->session->lock();
        QCOMPARE(m_gate->screen(), GateScreen::shellLocked);
        QVERIFY(overlay());
        POS_TRY_COMPARE(QApplication::focusWidget(), overlay());
    }

    // The signed-in cashier's PIN, typed as a person types it.
    void unlock()
    {
        test::typeByHand(QApplication::focusWidget(), clock(), QStringLiteral("123456"));
        clock().advanceMs(150);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        POS_TRY_COMPARE(m_gate->screen(), GateScreen::shell);
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<test::ShellFixture>();
        test::useScanKeyboard(m_fx->till.container, m_fx->clock);
    }
    void cleanup()
    {
        m_gate.reset();
        m_fx->settle();
        m_fx.reset();
    }

    // A scan while locked adds nothing to the bill and is no PIN; a PIN
    // typed at a scanner's pace is none either, and nothing typed on the
    // lock shows up on the page afterwards; the pad says the scan was dropped.
    void scansWhileLocked()
    {
        openBill();
        lock();
        clock().advanceMs(500);
        test::typeScan(QApplication::focusWidget(), clock(), QStringLiteral("8901000000017"));
        clock().advanceMs(500);
        test::typeScan(QApplication::focusWidget(), clock(), QStringLiteral("123456"));
        clock().advanceMs(500);
        QTest::qWait(50);
        QCOMPARE(m_gate->screen(), GateScreen::shellLocked);
        QCOMPARE(overlay()->entry().digits, QString());
        QVERIFY(!overlay()->entry().busy);
        QCOMPARE(part<QLabel>(overlay(), QStringLiteral("loginError"))->text(),
            QStringLiteral("Scanned code ignored. Type your PIN."));
        QCOMPARE(cart().state().itemCount(), 1);

        unlock();
        QTest::qWait(50);
        QCOMPARE(cart().state().itemCount(), 1);
        QCOMPARE(search()->text(), QString());
        // The page is as it was: the search field has the keys again.
        POS_TRY_VERIFY(search()->hasFocus());
    }

    // Tab never leaves the lock for the page behind it, so Space cannot
    // reach Pay.
    void tabStaysOnTheLock()
    {
        openBill();
        lock();
        QWidget* lockWindow = overlay()->window();
        for (int i = 0; i < 12; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(focus->window() == lockWindow && !m_gate->shell()->isAncestorOf(focus), qPrintable(focus->objectName()));
            clock().advanceMs(300);
            QTest::keyClick(focus, i % 3 == 2 ? Qt::Key_Space : Qt::Key_Tab);
        }
        QTest::qWait(50);
        QCOMPARE(cart().state().itemCount(), 1);
        QCOMPARE(m_gate->screen(), GateScreen::shellLocked);
    }

    // A dialog open on the page when the lock comes, or one that opens
    // while locked, is covered: it takes no input until the PIN, and keeps
    // what it held.
    void dialogsAreCovered()
    {
        openBill();
        QDialog* early = openDialog(m_gate->shell(), QStringLiteral("earlyDialog"));
        POS_TRY_VERIFY(early->isActiveWindow());
        auto* field = part<QLineEdit>(early, QStringLiteral("dialogField"));
        QTest::keyClicks(field, QStringLiteral("12"));
        lock();
        QCOMPARE(QApplication::activeModalWidget(), overlay());

        QSignalSpy pressed(part<QPushButton>(early, QStringLiteral("dialogButton")), &QPushButton::clicked);
        QTest::keyClicks(field, QStringLiteral("34"));
        QTest::mouseClick(part<QPushButton>(early, QStringLiteral("dialogButton")), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(pressed.count(), 0);

        QDialog* late = openDialog(m_gate->shell(), QStringLiteral("lateDialog"));
        POS_TRY_COMPARE(QApplication::activeModalWidget(), overlay());
        POS_TRY_COMPARE(QApplication::focusWidget(), overlay());
        QTest::keyClicks(part<QLineEdit>(late, QStringLiteral("dialogField")), QStringLiteral("56"));
        QCOMPARE(part<QLineEdit>(late, QStringLiteral("dialogField"))->text(), QString());

        unlock();
        QVERIFY(early->isEnabled());
        QVERIFY(late->isEnabled());
        QCOMPARE(early->focusWidget(), field);
        QCOMPARE(field->text(), QStringLiteral("12"));
        late->close();
        early->close();
    }

    // Presses in a dialog over the shell are activity: the lock waits 300 s
    // from the last one.
    void pressInADialogDelaysTheLock()
    {
        openBill();
        QDialog* dialog = openDialog(m_gate->shell(), QStringLiteral("someDialog"));
        POS_TRY_VERIFY(dialog->isActiveWindow());
        clock().advanceSecs(200);
        QTest::mousePress(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        clock().advanceSecs(290);
        QCOMPARE(m_gate->screen(), GateScreen::shell);
        clock().advanceSecs(20);
        QCOMPARE(m_gate->screen(), GateScreen::shellLocked);
        dialog->close();
    }
};

POS_TEST_MAIN(ScreenLockTest)
#include "screen_lock_test.moc"
