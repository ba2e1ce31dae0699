/*
 * Takes one sale through the billing page the way a cashier does, from scanned barcodes to the
 * receipt dialog, and then checks what the till kept. Page, cart, catalogue and database meet in
 * the till's container, so what the widgets do can be read back from the till. Order matters: the
 * catalogue has to be loaded and the search field focused before the first scan, and each scan
 * handled before the next. The outcome is checked in the stored sale, the outbox and the cart as
 * well as on the screen.
 */
#include "pages/billing/billing_page.h"
#include "pages/billing/cart_card.h"
#include "pages/billing/receipt_dialog.h"
#include "support/fake_clock.h"
#include "support/scan_keys.h"
#include "support/test_main.h"
#include "widgets/controls/search_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "pages/billing/checkout_till.h"

using namespace pos;
using pos::test::CheckoutTill;
using pos::test::part;

namespace {

// The code goes into both the single field and the list, so the two agree whichever one a lookup
// reads.
CatalogItem barcoded(const QString& id, const QString& name, qint64 priceMinor, const QString& barcode)
{
    CatalogItem i = CheckoutTill::item(id, name, priceMinor);
    i.barcode = barcode;
    i.barcodes = {barcode};
    return i;
}

} // namespace

class BillingEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // A signed-in cashier scans three items on the billing page and takes
    // cash: the receipt form shows the sale, which is stored and queued.
    void scanThreeItemsAndPayCash()
    {
        CheckoutTill till;
        test::FakeClock clock;
        test::useScanKeyboard(till.container, clock);
        auto finder = test::useScannerPresent(till.container);
        test::await(till.db->replaceCatalog({barcoded(QStringLiteral("tea"), QStringLiteral("Tea"), 32000, QStringLiteral("8901000000017")),
                                                barcoded(QStringLiteral("rice"), QStringLiteral("Rice"), 12050, QStringLiteral("8901000000024")),
                                                barcoded(QStringLiteral("dal"), QStringLiteral("Dal"), 9000, QStringLiteral("8901000000031"))},
            2));
        QVERIFY(till.container.read(sessionControllerProvider)->state().session);

        BillingPage page(till.container);
        page.resize(1400, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, pos::test::kWaitMs));
        auto* card = part<CartCard>(&page, QStringLiteral("cartCard"));
        QVERIFY(card);
        const auto entries = till.container.read(catalogEntriesProvider);
        // Entries arrive asynchronously; a code typed before all three are there would have
        // nothing to match.
        POS_TRY_VERIFY(entries->state().value && entries->state().value->size() == 3);

        // The page's one scanner check finds the scanner and hands the
        // focus to the search field, where the scanner types.
        POS_TRY_COMPARE(finder->searches, 1);
        auto* search = part<SearchField>(card, QStringLiteral("cartSearch"));
        POS_TRY_VERIFY(search->hasFocus());
        QSignalSpy handled(card, &CartCard::codeHandled);
        int scans = 0;
        for (const QString& code : {QStringLiteral("8901000000017"), QStringLiteral("8901000000024"), QStringLiteral("8901000000031")}) {
            // Moves the fake clock on, so that the keys of one code lie well apart in time from
            // those of the next.
            clock.advanceMs(500);
            test::typeScan(search, clock, code);
            ++scans;
            // Waits until the card has dealt with this code, so that two scans never overlap.
            POS_TRY_COMPARE(handled.count(), scans);
        }
        QCOMPARE(till.cart->state().itemCount(), 3);

        auto* pay = part<QPushButton>(&page, QStringLiteral("checkoutPay"));
        // 32000 + 12050 + 9000 = 53050, shown as ₹530.50.
        POS_TRY_COMPARE(pay->text(), QStringLiteral("PAY ₹530.50"));
        auto* phone = part<QLineEdit>(&page, QStringLiteral("customerPhone"));
        phone->setFocus();
        QTest::keyClicks(phone, QStringLiteral("9845012345"));
        auto* cash = part<QLineEdit>(&page, QStringLiteral("checkoutCashReceived"));
        cash->setFocus();
        // More than the bill on purpose: the payment stored below has to be the 53050 due, not the
        // 60000 handed over.
        QTest::keyClicks(cash, QStringLiteral("600"));
        QTest::mouseClick(pay, Qt::LeftButton);

        // A dialog is a window of its own, so it is looked for among the top-level widgets. Null
        // means it is not on the screen yet.
        const auto shownReceipt = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<ReceiptDialog*>(w); d && d->isVisible()) {
                    return d;
                }
            }
            return static_cast<ReceiptDialog*>(nullptr);
        };
        ReceiptDialog* receipt = nullptr;
        // The assignment inside the condition repeats the lookup on each try and keeps the pointer
        // for later. If no receipt comes up, the failure message carries the checkout's own error
        // text.
        POS_TRY_VERIFY2((receipt = shownReceipt()), qPrintable(part<QLabel>(&page, QStringLiteral("checkoutError"))->text()));
        const std::optional<SavedSale> sale = till.lastSale();
        QVERIFY(sale);
        QCOMPARE(sale->sale.items.size(), 3);
        QCOMPARE(sale->sale.totalMinor, 53050);
        QCOMPARE(sale->sale.payments, (QList<NewPayment>{NewPayment{QStringLiteral("cash"), 53050, std::nullopt}}));
        const QList<OutboxEntry> queued = test::await(till.db->pendingOutbox());
        // One sale must leave exactly one entry waiting to be sent.
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().type, QStringLiteral("sale"));
        // The cart is already empty while the receipt is still open.
        QVERIFY(till.cart->state().isEmpty());
        receipt->reject();
    }
};

POS_TEST_MAIN(BillingEndToEndTest)
#include "billing_end_to_end_test.moc"
