/*
 * Opens the real shell on the billing page at four window sizes and checks that the controls for
 * paying are all fully visible at once. The bill, the customer account and the route are set
 * before the shell is built, and the window must be exposed and Pay enabled before a method is
 * clicked. The height rule for the pinned part is tested separately as plain arithmetic, with no
 * window.
 */
#include "features/navigation/app_route.h"
#include "pages/billing/billing_page.h"
#include "pages/billing/checkout_method_button.h"
#include "pages/billing/checkout_till.h"
#include "shell/main_shell.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace pos;
using pos::test::await;
using pos::test::CheckoutTill;
using pos::test::part;

namespace {

// Gives the widget's rectangle in its window's coordinates. The widget is dereferenced at once, so
// it must not be null.
QRect paymentInWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// Shown whole: inside the window and not scrolled or clipped away.
bool paymentPartInSight(const QWidget* w)
{
    // The null test must come first. The window check catches parts beyond the window's edge,
    // while visibleRegion also leaves out what a parent clips, such as a row scrolled out of its
    // viewport.
    return w && w->isVisible() && w->window()->rect().contains(paymentInWindow(w))
        && w->visibleRegion().boundingRect() == w->rect();
}

} // namespace

// Before Pay books the bill, the cashier sees how it is paid: the method
// tiles, the chosen method's inputs, the total and Pay, together, without
// scrolling, on the till's common screens.
class PaymentChoiceInSightTest : public QObject {
    Q_OBJECT

private slots:
    // The wanted height is granted when it fits: 250 of 480 stays 250. Otherwise it is cut, 330 of
    // 480 to 320 and 300 of 300 to 150. Half the page is thus what remains on a very low page, not
    // the general limit.
    void pinnedHeight_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("pinned");
        QTest::newRow("fits whole") << 250 << 480 << 250;
        QTest::newRow("split with an error on a low page") << 330 << 480 << 320;
        QTest::newRow("very low page keeps half") << 300 << 300 << 150;
        QTest::newRow("tall page") << 360 << 900 << 360;
    }
    void pinnedHeight()
    {
        QFETCH(int, wanted);
        QFETCH(int, main);
        QFETCH(int, pinned);
        QCOMPARE(BillingPage::pinnedHeight(wanted, main), pinned);
    }

    void chosenMethodInSight_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("inputs");
        // Object names of the inputs each method must show. The upi rows use the card list, as a
        // reference field is all they expect.
        const QStringList cash{QStringLiteral("checkoutCashReceived"), QStringLiteral("checkoutChange")};
        const QStringList card{QStringLiteral("checkoutReference")};
        const QStringList split{QStringLiteral("checkoutSplitMethod0"), QStringLiteral("checkoutSplitAmount0"),
            QStringLiteral("checkoutSplitMethod1"), QStringLiteral("checkoutSplitAmount1"),
            QStringLiteral("checkoutSplitBalance")};
        for (const QSize size : {QSize(1024, 600), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
            // Makes each row name unique, as in "1024x600 cash", so a failure tells both size and
            // method.
            const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(at + QStringLiteral("cash"))) << size << QStringLiteral("cash") << cash;
            QTest::newRow(qPrintable(at + QStringLiteral("upi"))) << size << QStringLiteral("upi") << card;
            QTest::newRow(qPrintable(at + QStringLiteral("split"))) << size << QStringLiteral("split") << split;
        }
    }
    void chosenMethodInSight()
    {
        QFETCH(QSize, window);
        QFETCH(QString, method);
        QFETCH(QStringList, inputs);
        // Declared before the shell so that it is destroyed after it: the shell is built on this
        // till's container.
        CheckoutTill till;
        till.add(QStringLiteral("tea"), 2);
        till.add(QStringLiteral("rice"));
        // Five method tiles, and the customer section at its tallest.
        await(till.cart->setAccount(QStringLiteral("acct-1")));
        till.container.read(appRouteProvider)->go(AppRoute::billing);
        MainShell shell(till.container);
        shell.resize(window);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        auto* pay = part<QPushButton>(&shell, QStringLiteral("checkoutPay"));
        // Pay may become enabled only after the shell has caught up with the bill, so this polls
        // instead of checking once.
        POS_TRY_VERIFY(pay->isEnabled());

        auto* tile = part<CheckoutMethodButton>(&shell, QStringLiteral("checkoutMethod_") + method);
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(tile->isSelected());
        if (method == QLatin1String("cash")) {
            // The change line shows under the field.
            QTest::keyClicks(part<QLineEdit>(&shell, QStringLiteral("checkoutCashReceived")), QStringLiteral("2000"));
        }
        // The total and Pay are checked with every method, after the inputs have appeared, since
        // those take up room. Polling gives the layout time to settle after the click.
        for (const QString& name : inputs + QStringList{QStringLiteral("checkoutTotal"), QStringLiteral("checkoutPay")}) {
            QWidget* w = part<QWidget>(&shell, name);
            POS_TRY_VERIFY2(paymentPartInSight(w), qPrintable(name + QStringLiteral(" at y ") + QString::number(paymentInWindow(w).y())));
        }
        // Hidden tiles are skipped, so the loop alone would pass with none showing. The count of
        // five rules that out.
        int tiles = 0;
        for (CheckoutMethodButton* t : shell.findChildren<CheckoutMethodButton*>()) {
            if (t->isVisible()) {
                ++tiles;
                QVERIFY2(paymentPartInSight(t), qPrintable(t->objectName()));
            }
        }
        QCOMPARE(tiles, 5);
    }
};

POS_TEST_MAIN(PaymentChoiceInSightTest)
#include "payment_choice_in_sight_test.moc"
