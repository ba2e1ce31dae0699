#include "pages/billing/billing_page.h"

#include "pages/billing/checkout_till.h"
#include "widgets/elided_label.h"

#include <QtTest>

using namespace pos;
using pos::test::CheckoutTill;
using pos::test::part;

class BillingPageTest : public QObject {
    Q_OBJECT

private slots:
    void breakpoints_data()
    {
        QTest::addColumn<QSize>("main");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("1000 x 560") << QSize(1000, 560) << true;
        QTest::newRow("999 wide") << QSize(999, 560) << false;
        QTest::newRow("559 high") << QSize(1000, 559) << false;
        QTest::newRow("large") << QSize(1600, 900) << true;
    }
    // The space above the status bar decides, on the page as shown.
    void breakpoints()
    {
        QFETCH(QSize, main);
        QFETCH(bool, sideBySide);
        QCOMPARE(BillingPage::sideBySide(main), sideBySide);

        CheckoutTill till;
        BillingPage page(till.container);
        page.show();
        const int bar = part<QWidget>(&page, QStringLiteral("pageStatusBar"))->height();
        page.resize(main.width(), main.height() + bar);
        QTRY_COMPARE(part<QWidget>(&page, QStringLiteral("billingMain"))->size(), main);
        QCOMPARE(page.isSideBySide(), sideBySide);
        auto* cart = part<QWidget>(&page, QStringLiteral("cartCard"));
        auto* checkout = part<QWidget>(&page, QStringLiteral("checkoutCard"));
        auto* scroll = part<QWidget>(&page, QStringLiteral("billingScroll"));
        QCOMPARE(scroll->isVisibleTo(&page), !sideBySide);
        if (sideBySide) {
            QCOMPARE(cart->y(), checkout->y());
            QVERIFY(cart->geometry().right() < checkout->x());
            QVERIFY(cart->width() > checkout->width());
        } else {
            QCOMPARE(cart->height(), 620);
            QCOMPARE(checkout->height(), 880);
            QVERIFY(checkout->y() > cart->geometry().bottom());
        }
    }

    // The bar counts units, not lines, and shows the bill's total.
    void statusLine()
    {
        CheckoutTill till;
        BillingPage page(till.container);
        page.resize(1280, 720);
        page.show();
        auto* label = part<ElidedLabel>(&page, QStringLiteral("statusBarLabel"));
        auto* total = part<ElidedLabel>(&page, QStringLiteral("statusBarTotal"));
        QCOMPARE(label->fullText(), QStringLiteral("0 items in cart"));
        QTRY_COMPARE(total->fullText(), QStringLiteral("Total: ₹0.00"));
        till.add(QStringLiteral("tea"), 2);
        till.add(QStringLiteral("rice"), 3);
        QCOMPARE(label->fullText(), QStringLiteral("5 items in cart"));
        QTRY_COMPARE(total->fullText(), QStringLiteral("Total: ₹1,001.50"));
        till.cart->clear();
        QCOMPARE(label->fullText(), QStringLiteral("0 items in cart"));
        QTRY_COMPARE(total->fullText(), QStringLiteral("Total: ₹0.00"));
    }
};

QTEST_MAIN(BillingPageTest)
#include "billing_page_test.moc"
