/*
 * Drives the handover dialog as a cashier would, by typing into its fields and pressing its
 * buttons, and checks what it shows, what it sends and how it ends. Each test gets a fresh
 * signed-in till and window, reads an order from the test backend, opens the dialog on it and
 * keeps the task that ends with the outcome. That outcome is true for a booked handover, false
 * when the order turned out stale, and nothing when the dialog was closed without either. Tests
 * finish by awaiting the task, so the dialog's coroutine is over before the window and till it
 * uses are torn down.
 */
#include "features/auth/session_controller.h"
#include "pages/sales_orders/handover_dialog.h"
#include "widgets/controls/busy_button.h"
#include "widgets/form/method_dropdown.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "support/test_main.h"
#include "support/till_fixture.h"

using namespace pos;
using namespace pos::test;

namespace {

const QString kDispatch = QStringLiteral("/terminal/sales-orders/so_001/dispatch");

// A missing label yields a marker text instead of an empty string, so a check that the error line
// is empty cannot pass just because the label is not there.
QString handoverDialogTextOf(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(missing %1)").arg(QString::fromLatin1(name));
}

// Replaces the field's content with real key events. A missing field fails the test, but QVERIFY
// returns only from this helper, so the calling test runs on.
void handoverDialogTypeInto(QWidget* root, const QString& name, const QString& text)
{
    auto* field = part<QLineEdit>(root, name);
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    // Clears the field by itself, because an empty text sends no keys afterwards. That is how the
    // tests get a blank quantity.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

class HandoverDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TillFixture> till;
    std::unique_ptr<QWidget> window;

    // Gives the order as the backend holds it at this moment. A copy kept across a handover is
    // therefore out of date, which the stale view test relies on.
    SalesOrderDetail read(const QString& id)
    {
        return SalesOrderDetail::fromJson(await(till->container.read(backendProvider)->salesOrderDetail(id)));
    }

    // Opens the dialog over the window; the task ends with its outcome.
    std::pair<HandoverDialog*, QCoro::Task<std::optional<bool>>> open(SalesOrderDetail order)
    {
        // A QCoro task starts running as soon as it is called, and the lookup below does not wait.
        // The dialog must therefore be created before the function first suspends.
        QCoro::Task<std::optional<bool>> closing = showHandoverDialog(till->container, std::move(order), window.get());
        // The newest: a closed one may wait for its deletion.
        const auto dialogs = window->findChildren<HandoverDialog*>(QStringLiteral("handoverDialog"));
        // Asking an empty list for its last element is not allowed, so a dialog that failed to
        // open is handed back as null.
        HandoverDialog* dialog = dialogs.isEmpty() ? nullptr : dialogs.last();
        return {dialog, std::move(closing)};
    }

    // Counts requests for so_001 that reached the backend, refused ones included. It is not the
    // number of handovers booked.
    int handovers() const { return till->fx.backend.callCount("POST", kDispatch.toStdString()); }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        till->fx.signIn();
        // The id u1 given here is the cashier_id expected in the request body further down.
        const LoginResult signedIn = till->signIn(shop::cashier(QStringLiteral("u1"), QStringLiteral("Asha"),
            {QStringLiteral("wholesale:dispatch"), QStringLiteral("wholesale_till:credit")}));
        // When a check in init() fails, Qt Test does not run the test function, so no test starts
        // without a signed-in cashier.
        QVERIFY(std::holds_alternative<LoginOk>(signedIn));
        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        window->show();
    }
    void cleanup()
    {
        // The window goes first because it owns the dialogs, and those were opened with the till's
        // container.
        window.reset();
        till.reset();
    }

    void opensWithEverythingStillOwed()
    {
        auto [dialog, closing] = open(read(QStringLiteral("so_002")));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Hand over SO-2026-0002"));
        QCOMPARE(part<QLineEdit>(dialog, QStringLiteral("qty-soi_003"))->text(), QStringLiteral("8"));
        QCOMPARE(handoverDialogTextOf(dialog, "handoverCustomer"), QStringLiteral("Lakshmi Hotel & Caterers"));
        // 8 at ₹245.00, tax included at 5 %.
        QCOMPARE(handoverDialogTextOf(dialog, "handoverTotal"), QStringLiteral("₹1,960.00"));
        // The tax is taken out of the total, not added to it: 1,960.00 × 5 / 105 = 93.33.
        QCOMPARE(handoverDialogTextOf(dialog, "handoverGst"), QStringLiteral("GST ₹93.33 included, at the order's prices."));
        QCOMPARE(handoverDialogTextOf(dialog, "handoverOwing"), QStringLiteral("₹1,960.00 goes on their account, due in 15 days."));
        // Cash is the method the dialog starts with, as the payment sent in a later test shows,
        // and cash asks for no reference.
        QVERIFY(!part(dialog, QStringLiteral("handoverReference"))->isVisible());
        QVERIFY(part(dialog, QStringLiteral("confirm-hand-over"))->isEnabled());
        // The total follows each key.
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_003"), QStringLiteral("1"));
        QCOMPARE(handoverDialogTextOf(dialog, "handoverTotal"), QStringLiteral("₹245.00"));
        handoverDialogTypeInto(dialog, QStringLiteral("paid-now"), QStringLiteral("45"));
        // One piece at ₹245.00 less the ₹45.00 paid now leaves ₹200.00 for the account.
        QCOMPARE(handoverDialogTextOf(dialog, "handoverOwing"), QStringLiteral("₹200.00 goes on their account, due in 15 days."));
        QTest::keyClick(part(dialog, QStringLiteral("appDialogCancel")), Qt::Key_Space);
        QCOMPARE(await(std::move(closing)), std::nullopt);
        QCOMPARE(till->fx.backend.callCount("POST", "/terminal/sales-orders/so_002/dispatch"), 0);
    }

    // The button follows the pieces, not the amount: free goods still go.
    void confirmFollowsThePieces()
    {
        SalesOrderDetail order = read(QStringLiteral("so_001"));
        // Makes the second line free in this copy only, so that the total and the number of pieces
        // can disagree.
        order.items[1].unitPriceMinor = 0;
        auto [dialog, closing] = open(order);
        QWidget* confirm = part(dialog, QStringLiteral("confirm-hand-over"));
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_001"), QStringLiteral("0"));
        QCOMPARE(handoverDialogTextOf(dialog, "handoverTotal"), QStringLiteral("₹0.00"));
        // The total is zero, but the free pieces of soi_002 are still to go.
        QVERIFY(confirm->isEnabled());
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_002"), QStringLiteral("0"));
        QVERIFY(!confirm->isEnabled());
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_002"), QString());
        // With the other line at 0, a blank counts as no pieces, just like a typed 0.
        QVERIFY(!confirm->isEnabled());
        dialog->reject();
        await(std::move(closing));
    }

    // The checks speak on the error line and nothing is sent.
    void checksStopTheHandover()
    {
        auto [dialog, closing] = open(read(QStringLiteral("so_001")));
        // The second line keeps its pieces, so the button stays enabled and the press reaches the
        // check. That check accepts 0 but not a blank.
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_001"), QString());
        QTest::mouseClick(part(dialog, QStringLiteral("confirm-hand-over")), Qt::LeftButton);
        POS_TRY_COMPARE(handoverDialogTextOf(dialog, "appDialogError"), QStringLiteral("Aashirvaad Atta 5 kg: enter 0 to 20."));
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_001"), QStringLiteral("2"));
        // UPI shows the reference field, and a payment needs one.
        auto* method = dialog->findChild<MethodDropdown*>();
        QVERIFY(method);
        method->picker()->openMenu();
        QVERIFY(method->picker()->menu());
        // UPI is the third entry of the menu. Reordering the methods means changing this index.
        method->picker()->menu()->actions().at(2)->trigger();
        POS_TRY_COMPARE(method->picker()->shownLabel(), QStringLiteral("UPI"));
        QVERIFY(part(dialog, QStringLiteral("handoverReference"))->isVisible());
        handoverDialogTypeInto(dialog, QStringLiteral("paid-now"), QStringLiteral("10"));
        QTest::mouseClick(part(dialog, QStringLiteral("confirm-hand-over")), Qt::LeftButton);
        POS_TRY_COMPARE(handoverDialogTextOf(dialog, "appDialogError"), QStringLiteral("Enter the card machine's or UPI reference."));
        // Paid now past the total.
        handoverDialogTypeInto(dialog, QStringLiteral("handoverReference"), QStringLiteral("UPI-88"));
        handoverDialogTypeInto(dialog, QStringLiteral("paid-now"), QStringLiteral("99999"));
        QTest::mouseClick(part(dialog, QStringLiteral("confirm-hand-over")), Qt::LeftButton);
        // The limit is the current total: two of the atta at ₹240.00 make ₹480.00, and the
        // untouched second line adds ₹1,450.00.
        POS_TRY_COMPARE(handoverDialogTextOf(dialog, "appDialogError"), QStringLiteral("Enter what they pay now, up to ₹1,930.00."));
        QCOMPARE(handovers(), 0);
        dialog->reject();
        await(std::move(closing));
    }

    // A whole handover against the server, pressed twice, then a second from
    // the same (now stale) view.
    void handsOverOnceThenRefusesAStaleView()
    {
        const SalesOrderDetail order = read(QStringLiteral("so_001"));
        // Holds the answer back long enough to look at the dialog while the booking is under way
        // and to press again.
        till->fx.backend.setDelay("POST", kDispatch.toStdString(), std::chrono::milliseconds(300));
        auto [dialog, closing] = open(order);
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_001"), QStringLiteral("1"));
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_002"), QStringLiteral("0"));
        handoverDialogTypeInto(dialog, QStringLiteral("paid-now"), QStringLiteral("100"));
        handoverDialogTypeInto(dialog, QStringLiteral("handoverVehicle"), QStringLiteral(" KA01 AB 1234 "));
        auto* confirm = part<BusyButton>(dialog, QStringLiteral("confirm-hand-over"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Checked without polling: the dialog has to be busy by the time the click returns, or a
        // second press could slip in.
        QVERIFY(dialog->isBusy());
        QCOMPARE(confirm->text(), QStringLiteral("Booking…"));
        QVERIFY(!part(dialog, QStringLiteral("appDialogCancel"))->isEnabled());
        // This press must do nothing, which the count of one request below confirms.
        QTest::mouseClick(confirm, Qt::LeftButton);
        POS_TRY_COMPARE(dialog->windowTitle(), QStringLiteral("Handed over"));
        QCOMPARE(handovers(), 1);
        QCOMPARE(handoverDialogTextOf(dialog, "appDialogBody"),
            QStringLiteral("Invoice SINV-1001: ₹240.00.\nPaid now ₹100.00. ₹140.00 on their account."));
        QVERIFY(!part(dialog, QStringLiteral("appDialogCancel"))->isVisible());
        const auto sent = till->fx.backend.requestsTo("POST", kDispatch.toStdString());
        // Compared as text, so the order of the keys matters too. The line set to 0 is still sent,
        // ₹100 becomes 10000 minor units, and the spaces around the vehicle number are gone.
        QCOMPARE(QString::fromStdString(sent[0].json().dump()),
            QStringLiteral(R"({"cashier_id":"u1","seen_updated_at":"2026-12-14T05:30:00Z",)"
                           R"("lines":[{"item_id":"soi_001","quantity":1},{"item_id":"soi_002","quantity":0}],)"
                           R"("payments":[{"method":"cash","amount_minor":10000}],"vehicle_number":"KA01 AB 1234"})"));
        QCOMPARE(confirm->text(), QStringLiteral("Done"));
        // The same button now closes the dialog, and only this press ends the task with true.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(await(std::move(closing)), std::optional<bool>(true));

        till->fx.backend.setDelay("POST", kDispatch.toStdString(), std::chrono::milliseconds(0));
        // Reuses the copy read before the first handover, so it carries the old seen_updated_at
        // and the server can tell that the view is out of date.
        auto [again, closingAgain] = open(order);
        QTest::mouseClick(part(again, QStringLiteral("confirm-hand-over")), Qt::LeftButton);
        AppDialog* alert = nullptr;
        // The alert appears once the answer is in, so it is looked up again on each try.
        POS_TRY_VERIFY((alert = again->findChild<AppDialog*>(QStringLiteral("handoverStale"))) && alert->isVisible());
        // Searched from the alert, because the handover dialog has a label of the same name.
        QCOMPARE(handoverDialogTextOf(alert, "appDialogBody"),
            QStringLiteral("This order changed since you opened it (it may already have been handed over). It will be shown "
                           "again as it is now."));
        QVERIFY(!part(again, QStringLiteral("confirm-hand-over"))->isEnabled());
        QTest::mouseClick(part(alert, QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        QCOMPARE(await(std::move(closingAgain)), std::optional<bool>(false));
        // Both requests reached the server, but only the first was booked.
        QCOMPARE(handovers(), 2);
        QCOMPARE(till->fx.backend.snapshot().salesOrderHandovers.size(), std::size_t(1));

        // The stale answer ended that write: the order as it is now opens
        // free, not locked over a write that can never be booked.
        auto [fresh, closingFresh] = open(read(QStringLiteral("so_001")));
        QVERIFY(!fresh->outcomeUnknown());
        QCOMPARE(handoverDialogTextOf(fresh, "appDialogError"), QString());
        QVERIFY(part(fresh, QStringLiteral("qty-soi_001"))->isEnabled());
        QVERIFY(part(fresh, QStringLiteral("confirm-hand-over"))->isEnabled());
        fresh->reject();
        QCOMPARE(await(std::move(closingFresh)), std::nullopt);
    }

    // Nobody signed in (signed out behind the dialog): nothing is sent.
    void nobodySignedInSendsNothing()
    {
        auto [dialog, closing] = open(read(QStringLiteral("so_001")));
        // Logs out after the dialog is open, so the missing session is met at the press and not at
        // opening.
        till->container.read(sessionControllerProvider)->logout();
        QTest::mouseClick(part(dialog, QStringLiteral("confirm-hand-over")), Qt::LeftButton);
        POS_TRY_VERIFY(!dialog->isBusy());
        QVERIFY(dialog->isVisible());
        // The dialog stays open and idle without a message of its own.
        QCOMPARE(handoverDialogTextOf(dialog, "appDialogError"), QString());
        QCOMPARE(handovers(), 0);
        dialog->reject();
        QCOMPARE(await(std::move(closing)), std::nullopt);
    }

    void offlineKeepsWhatWasTyped()
    {
        auto [dialog, closing] = open(read(QStringLiteral("so_001")));
        handoverDialogTypeInto(dialog, QStringLiteral("qty-soi_001"), QStringLiteral("3"));
        // Stopped only now, because reading the order needs the backend.
        till->fx.backend.stop();
        QTest::mouseClick(part(dialog, QStringLiteral("confirm-hand-over")), Qt::LeftButton);
        POS_TRY_COMPARE(handoverDialogTextOf(dialog, "appDialogError"),
            QStringLiteral("Handing over needs a connection to the server. Try again when online."));
        QCOMPARE(part<QLineEdit>(dialog, QStringLiteral("qty-soi_001"))->text(), QStringLiteral("3"));
        // Being offline does not lock the form: the cashier can press again with the same entries.
        QVERIFY(part(dialog, QStringLiteral("confirm-hand-over"))->isEnabled());
        dialog->reject();
        QCOMPARE(await(std::move(closing)), std::nullopt);
    }
};

// The moc include below has to stay, because the Q_OBJECT class is defined in this .cpp and not in
// a header.
POS_TEST_MAIN(HandoverDialogTest)
#include "handover_dialog_test.moc"
