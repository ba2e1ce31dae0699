/*
 * Shows the billing page, alone or inside the main shell, and checks what a cashier would see and
 * be able to press at given window sizes. Each test builds its own till, so carts, held bills and
 * sales do not pass from one test to another. The usual path is to fill the cart through the till,
 * show the window, wait for the widgets to follow, and then measure or click them. Waiting before
 * measuring matters, because layouts, totals and database work settle after the call that caused
 * them. Other tests cover paying while the database is busy and the release of the catalogue once
 * the page is gone.
 */
#include "pages/billing/billing_page.h"

#include "features/navigation/app_route.h"
#include "pages/billing/checkout_card.h"
#include "pages/billing/checkout_method_button.h"
#include "pages/billing/checkout_till.h"
#include "pages/billing/receipt_dialog.h"
#include "shell/main_shell.h"
#include "support/busy_worker.h"
#include "support/test_main.h"
#include "widgets/controls/elided_label.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

using namespace pos;
using pos::test::await;
using pos::test::CheckoutTill;
using pos::test::part;

namespace {

// Where a part of the window lies, in the window's coordinates.
QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// Shown whole: inside the window and not scrolled or clipped away.
bool inSight(const QWidget* w)
{
    // The last test catches what the first two miss: a widget half scrolled out of its viewport
    // still counts as visible and may lie inside the window, but its visible region is then
    // smaller than its own rectangle.
    return w->isVisible() && w->window()->rect().contains(inWindow(w)) && w->visibleRegion().boundingRect() == w->rect();
}

} // namespace

class BillingPageTest : public QObject {
    Q_OBJECT

private slots:
    void breakpoints_data()
    {
        QTest::addColumn<QSize>("main");
        QTest::addColumn<int>("arrangement");
        // The arrangement goes through the table as int, so a failed comparison prints plain
        // numbers.
        const int wide = int(BillingPage::Arrangement::sideBySide);
        const int compact = int(BillingPage::Arrangement::compact);
        const int stacked = int(BillingPage::Arrangement::stacked);
        // Both limits are inclusive: 1000 by 560 is the smallest wide area, and one pixel less
        // either way makes it compact.
        QTest::newRow("1000 x 560") << QSize(1000, 560) << wide;
        QTest::newRow("999 wide") << QSize(999, 560) << compact;
        QTest::newRow("559 high") << QSize(1000, 559) << compact;
        QTest::newRow("1024 x 600 in the shell") << QSize(792, 480) << compact;
        // The lower limits work the same way. Falling short in one direction is enough to stack
        // the cards, as 1000 x 439 shows in spite of its width.
        QTest::newRow("760 x 440") << QSize(760, 440) << compact;
        QTest::newRow("759 wide") << QSize(759, 560) << stacked;
        QTest::newRow("439 high") << QSize(1000, 439) << stacked;
        QTest::newRow("large") << QSize(1600, 900) << wide;
    }
    // The space above the status bar decides, on the page as shown.
    void breakpoints()
    {
        QFETCH(QSize, main);
        QFETCH(int, arrangement);
        QCOMPARE(int(BillingPage::arrangementFor(main)), arrangement);
        // Compact still places the cards next to each other; stacked is the one arrangement that
        // does not.
        const bool sideBySide = arrangement != int(BillingPage::Arrangement::stacked);

        CheckoutTill till;
        BillingPage page(till.container);
        page.show();
        const int bar = part<QWidget>(&page, QStringLiteral("pageStatusBar"))->height();
        // The rule looks at the area without the status bar, so the bar's height is added to the
        // window. Without it the 1000 x 560 row would end up lower than 560 and turn compact.
        page.resize(main.width(), main.height() + bar);
        POS_TRY_COMPARE(part<QWidget>(&page, QStringLiteral("billingMain"))->size(), main);
        QCOMPARE(int(page.arrangement()), arrangement);
        QCOMPARE(page.isSideBySide(), sideBySide);
        auto* cart = part<QWidget>(&page, QStringLiteral("cartCard"));
        auto* checkout = part<QWidget>(&page, QStringLiteral("checkoutCard"));
        auto* scroll = part<QWidget>(&page, QStringLiteral("billingScroll"));
        // The scroll area belongs to the stacked arrangement and has to be hidden otherwise.
        QCOMPARE(scroll->isVisibleTo(&page), !sideBySide);
        if (sideBySide) {
            QCOMPARE(cart->y(), checkout->y());
            // QRect::right() is the last pixel inside the card, so cards that touch pass and cards
            // that overlap by a pixel fail. The same holds for bottom() in the stacked case.
            QVERIFY(cart->geometry().right() < checkout->x());
            QVERIFY(cart->width() > checkout->width());
        } else {
            // Stacked cards keep set heights instead of sharing the window: 620 + 880 = 1500
            // pixels, far above the 560 and 439 of the stacked rows, so the page has to scroll.
            QCOMPARE(cart->height(), 620);
            QCOMPARE(checkout->height(), 880);
            QVERIFY(checkout->y() > cart->geometry().bottom());
        }
    }

    // A count on the held-bills chip moves no chip of the action bar.
    void aHeldBillMovesNoChip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }
    void aHeldBillMovesNoChip()
    {
        QFETCH(QSize, size);
        CheckoutTill till;
        BillingPage page(till.container);
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList names{"cartHold", "cartHeldBills", "cartReturn", "cartExchange", "cartLastBill", "cartDiscount",
            "cartRemoveItem", "cartClear"};
        const auto places = [&] {
            // Delivers pending layout requests at once. It runs several rounds because handling
            // one request can post another for the widget around it.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            QList<QRect> out;
            for (const QString& name : names) {
                auto* chip = part<QWidget>(&page, name);
                // Mapped to the page, so a chip also counts as moved when the widget holding it
                // moves.
                out << QRect(chip->mapTo(&page, QPoint(0, 0)), chip->size());
            }
            return out;
        };
        auto* held = part<QPushButton>(&page, QStringLiteral("cartHeldBills"));
        // The first positions are taken only after the chip shows its text without a count.
        POS_TRY_COMPARE(held->text(), QStringLiteral("Held bills"));
        const QList<QRect> before = places();
        till.add(QStringLiteral("tea"));
        await(till.cart->hold());
        // Waiting for the longer text is essential: measured earlier, the chips would match simply
        // because nothing had changed yet.
        POS_TRY_COMPARE(held->text(), QStringLiteral("Held bills (1)"));
        QCOMPARE(places(), before);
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
        // Here and below the count is compared at once, so the label has to follow the cart
        // without delay. The total is polled and may arrive later.
        QCOMPARE(label->fullText(), QStringLiteral("0 items in cart"));
        POS_TRY_COMPARE(total->fullText(), QStringLiteral("Total: ₹0.00"));
        till.add(QStringLiteral("tea"), 1);
        QCOMPARE(label->fullText(), QStringLiteral("1 item in cart"));
        // The checkout card counts the same way.
        auto* subtotal = part<ElidedLabel>(&page, QStringLiteral("checkoutSubtotalLabel"));
        // Accepts a comma or a closing bracket after "1 item", so more text may follow, but "1
        // items" fails.
        POS_TRY_VERIFY2(QRegularExpression(QStringLiteral("^Subtotal \\(1 item[,)]")).match(subtotal->fullText()).hasMatch(),
            qPrintable(subtotal->fullText()));
        // Emptied first, so that the next count is 2 + 3 = 5 units on two lines, without the tea
        // added before.
        till.cart->clear();
        till.add(QStringLiteral("tea"), 2);
        till.add(QStringLiteral("rice"), 3);
        QCOMPARE(label->fullText(), QStringLiteral("5 items in cart"));
        POS_TRY_VERIFY2(subtotal->fullText().startsWith(QStringLiteral("Subtotal (5 items")), qPrintable(subtotal->fullText()));
        POS_TRY_COMPARE(total->fullText(), QStringLiteral("Total: ₹1,001.50"));
        till.cart->clear();
        QCOMPARE(label->fullText(), QStringLiteral("0 items in cart"));
        POS_TRY_COMPARE(total->fullText(), QStringLiteral("Total: ₹0.00"));
    }

    // The till's common screens, in the whole shell: the bill's total and
    // Pay are in sight without scrolling, every method label fits its tile
    // whole, nothing scrolls sideways, and the receipt form's buttons stay
    // on the screen.
    void fitsTheTillScreens_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024 x 600") << QSize(1024, 600);
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void fitsTheTillScreens()
    {
        QFETCH(QSize, window);
        CheckoutTill till;
        till.add(QStringLiteral("tea"), 2);
        till.add(QStringLiteral("rice"));
        // Five method tiles: the narrowest they get.
        await(till.cart->setAccount(QStringLiteral("acct-1")));
        // The route is chosen before the shell is built, so the shell comes up on the billing
        // page.
        till.container.read(appRouteProvider)->go(AppRoute::billing);
        MainShell shell(till.container);
        shell.resize(window);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell, pos::test::kWaitMs));
        auto* pay = part<QPushButton>(&shell, QStringLiteral("checkoutPay"));
        auto* total = part<QLabel>(&shell, QStringLiteral("checkoutTotal"));
        QVERIFY(pay && total);
        // Pay being enabled and the total having text show that the cart has reached the checkout;
        // positions measured before that could still shift.
        POS_TRY_VERIFY(pay->isEnabled());
        POS_TRY_VERIFY(!total->text().isEmpty());
        QVERIFY2(inSight(pay), qPrintable(QStringLiteral("Pay at %1,%2").arg(inWindow(pay).y()).arg(inWindow(pay).bottom())));
        QVERIFY2(inSight(total), qPrintable(QStringLiteral("total at %1").arg(inWindow(total).y())));

        int tiles = 0;
        for (CheckoutMethodButton* tile : shell.findChildren<CheckoutMethodButton*>()) {
            // Tiles that are not shown still exist as children. They are skipped, and the count of
            // 5 after the loop makes sure the check did not pass for want of tiles.
            if (!tile->isVisible()) {
                continue;
            }
            ++tiles;
            QVERIFY(tile->labelRoom() > 0);
            // Measures the text in the tile's own label font against the room the tile leaves for
            // it; equal widths still fit.
            QVERIFY2(
                QFontMetrics(tile->labelFont()).horizontalAdvance(tile->text()) <= tile->labelRoom(), qPrintable(tile->text()));
        }
        QCOMPARE(tiles, 5);
        for (QScrollBar* bar : shell.findChildren<QScrollBar*>()) {
            // Vertical bars may show, horizontal ones may not. The message names the widget that
            // scrolls sideways.
            QVERIFY2(bar->orientation() == Qt::Vertical || !bar->isVisible(), qPrintable(bar->parentWidget()->objectName()));
        }

        // A reprint's form over this window: its buttons on the screen.
        SavedSale sale;
        sale.invoiceNumber = QStringLiteral("BR1-T2-000001");
        sale.createdAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
        sale.sale.cashierId = QStringLiteral("u1");
        sale.sale.cashierName = QStringLiteral("Asha Rao");
        sale.sale.items = {
            NewSaleItem{QStringLiteral("tea"), QStringLiteral("SKU-TEA"), QStringLiteral("Tea"), 2, 32000, 0, 1800, 9763, 64000}};
        // One line of 2 x 32000 makes up the whole bill, so subtotal and total are both 64000.
        sale.sale.subtotalMinor = sale.sale.totalMinor = 64000;
        // The dialog is declared after the shell that is its parent, so it is destroyed first. In
        // the reverse order the shell would delete an object living on the stack.
        ReceiptDialog receipt(till.container, sale, std::nullopt, true, &shell);
        receipt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&receipt, pos::test::kWaitMs));
        // Compared with the row's size and not the real screen, which may be larger on the machine
        // running the test.
        QVERIFY2(receipt.height() <= window.height(), qPrintable(QString::number(receipt.height())));
        auto* close = part<QPushButton>(&receipt, QStringLiteral("receiptClose"));
        QVERIFY(receipt.rect().contains(QRect(close->mapTo(&receipt, QPoint(0, 0)), close->size())));
        receipt.reject();
    }

    // On the till's screens a bill without an account is ready to take:
    // the customer's mobile, the total and Pay in sight together, and the
    // bill's everyday actions a tap away. Pay without the number brings the
    // field into view with the focus in it.
    void mobileTotalAndActionsInSight_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024 x 600") << QSize(1024, 600);
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void mobileTotalAndActionsInSight()
    {
        QFETCH(QSize, window);
        CheckoutTill till;
        // No account is set here, unlike in the test before, so the customer's number is required.
        till.add(QStringLiteral("tea"), 2);
        till.add(QStringLiteral("rice"));
        till.container.read(appRouteProvider)->go(AppRoute::billing);
        MainShell shell(till.container);
        shell.resize(window);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell, pos::test::kWaitMs));
        auto* pay = part<QPushButton>(&shell, QStringLiteral("checkoutPay"));
        POS_TRY_VERIFY(pay->isEnabled());
        const QStringList together{QStringLiteral("customerPhone"), QStringLiteral("checkoutTotal"), QStringLiteral("checkoutPay"),
            QStringLiteral("cartHold"), QStringLiteral("cartHeldBills"), QStringLiteral("cartReturn"), QStringLiteral("cartExchange")};
        for (const QString& name : together) {
            QWidget* w = part<QWidget>(&shell, name);
            // Nothing is scrolled between these checks, so all seven parts are in sight in the
            // same view.
            POS_TRY_VERIFY2(inSight(w), qPrintable(name + QStringLiteral(" at y ") + QString::number(inWindow(w).y())));
        }

        // Scrolled away first, where anything scrolls.
        for (QScrollBar* bar : shell.findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Vertical) {
                // Takes the page to its end, so that seeing the field afterwards proves the page
                // brought it back and it had not simply stayed there.
                bar->setValue(bar->maximum());
            }
        }
        // Pay is enabled even without a number; the click itself reports what is missing.
        QTest::mouseClick(pay, Qt::LeftButton);
        auto* phone = part<QLineEdit>(&shell, QStringLiteral("customerPhone"));
        POS_TRY_COMPARE(shell.findChild<CheckoutCard*>()->error(),
            std::optional<QString>(QStringLiteral("Enter the customer's mobile number (10 digits) before taking payment.")));
        POS_TRY_VERIFY(phone->hasFocus());
        POS_TRY_VERIFY2(inSight(phone), qPrintable(QStringLiteral("mobile at y %1").arg(inWindow(phone).y())));
        // Bringing the field back must not push Pay or the error text out of view.
        QVERIFY(inSight(pay));
        QVERIFY(inSight(part<QWidget>(&shell, QStringLiteral("checkoutError"))));
        // Typed straight in, the number takes the payment.
        QTest::keyClicks(phone, QStringLiteral("98450 12345"));
        // The number was typed with a space in the middle and is still taken as ten digits.
        QTest::mouseClick(pay, Qt::LeftButton);
        ReceiptDialog* receipt = nullptr;
        POS_TRY_VERIFY((receipt = shell.findChild<ReceiptDialog*>(QStringLiteral("receiptDialog"))) && receipt->isVisible());
        receipt->reject();
    }

    // While Pay waits for a busy database, Hold Bill, Clear Cart and a
    // second Pay are disabled and do nothing; the sale then goes through
    // and nothing was parked.
    void billActionsWaitWhilePaying()
    {
        CheckoutTill till;
        BillingPage page(till.container);
        page.resize(1280, 716);
        page.show();
        till.add(QStringLiteral("tea"));
        auto* phone = part<QLineEdit>(&page, QStringLiteral("customerPhone"));
        QTest::keyClicks(phone, QStringLiteral("98450 12345"));
        auto* pay = part<QPushButton>(&page, QStringLiteral("checkoutPay"));
        auto* hold = part<QPushButton>(&page, QStringLiteral("cartHold"));
        auto* clear = part<QPushButton>(&page, QStringLiteral("cartClear"));
        POS_TRY_VERIFY(pay->isEnabled());
        {
            // Holds the database for as long as this block lasts, so the sale cannot finish inside
            // it. Leaving the block lets the work go on.
            test::BusyWorker busy(*till.db);
            QVERIFY(busy.held());
            QTest::mouseClick(pay, Qt::LeftButton);
            // Checked straight after the click and without polling: the cart has to be in checkout
            // before the click returns, or a quick second click could still get through.
            QCOMPARE(till.cart->work().state(), CartWork::checkout);
            for (QPushButton* b : {pay, hold, clear}) {
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
                // These clicks must have no effect. The proof comes at the end, with one queued
                // sale and no held bill.
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        ReceiptDialog* receipt = nullptr;
        POS_TRY_VERIFY((receipt = page.findChild<ReceiptDialog*>(QStringLiteral("receiptDialog"))) && receipt->isVisible());
        // The receipt is up, so the sale went through: the cart is empty, and Hold and Clear work
        // again before the dialog is closed.
        QVERIFY(till.cart->state().isEmpty());
        QVERIFY(hold->isEnabled());
        QVERIFY(clear->isEnabled());
        receipt->reject();
        POS_TRY_VERIFY(!page.findChild<CheckoutCard*>()->isBusy());
        // Exactly one entry shows that the second click on Pay made no second sale.
        QCOMPARE(await(till.db->pendingOutbox()).size(), 1);
        // The store reads through a connection, so the query is handed to the database to run. An
        // empty result shows that the click on Hold parked nothing.
        const auto read = [](Connection& c) { return HeldBillStore::heldBillsIn(c); };
        QVERIFY(await(till.db->run(read)).empty());
    }

    // Leaving billing lets the catalog go, though off the screen's thread:
    // nothing keeps the entries once the page and its list are gone.
    void leavingBillingLetsTheCatalogGo()
    {
        CheckoutTill till;
        // A weak pointer watches the entry without owning it, so the test itself does not keep it
        // alive.
        std::weak_ptr<const CatalogEntry> entry;
        {
            BillingPage page(till.container);
            page.show();
            POS_TRY_VERIFY(till.container.read(catalogEntriesProvider)->state().value.has_value());
            // This list may hold the entries too, so it lives in the inner block and goes away
            // with the page.
            const CatalogList entries = *till.container.read(catalogEntriesProvider)->state().value;
            // Without an entry there would be nothing to watch, and the expiry check below would
            // pass on an empty pointer.
            QVERIFY(!entries.isEmpty());
            entry = entries.shared(0);
        }
        // Two separate waits: first the provider leaves the container, then the last owner of the
        // entry lets go, which may happen later on another thread.
        POS_TRY_VERIFY(!till.container.exists(catalogEntriesProvider));
        POS_TRY_VERIFY(entry.expired());
    }
};

POS_TEST_MAIN(BillingPageTest)
#include "billing_page_test.moc"
