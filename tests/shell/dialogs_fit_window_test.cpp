/*
 * Opens real dialogs over windows of several sizes and measures whether they stay inside with
 * their buttons uncut; the placement arithmetic is also checked alone, on plain rectangles. Each
 * window row picks a branch by the dialog's name, opens that dialog, in most cases fills it until
 * it is tall, and hands it to one shared geometry check. Where the dialog was opened through a
 * pending task, the test rejects it and then waits for the task, so that it ends before its window
 * and till are destroyed.
 */
#include "pages/billing/checkout_till.h"
#include "pages/billing/new_return_dialog.h"
#include "pages/billing/receipt_dialog.h"
#include "pages/sales_orders/sales_order_form_dialog.h"
#include "pages/sales_orders/so_till.h"
#include "support/pending_task.h"
#include "support/return_till.h"
#include "support/test_main.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/confirm_step.h"
#include "widgets/dialogs/dialog_room.h"
#include "widgets/form/product_lines_editor.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace pos;

namespace {

// The dialog stands inside its window, and each named button is shown
// whole inside the dialog.
void fitsItsWindow(QDialog* dialog, QWidget* window, const QStringList& buttons)
{
    // A failed check returns from this helper only, so the caller still goes on to reject the
    // dialog and wait for its task.
    QVERIFY(dialog && dialog->isVisible());
    // The window is measured without its frame and the dialog with its own, so even a title bar
    // that sticks out over the window's edge fails.
    const QRect inside = window->geometry();
    const QRect outer = dialog->frameGeometry();
    QVERIFY2(inside.contains(outer),
        qPrintable(QStringLiteral("dialog %1,%2 %3x%4 in window %5,%6 %7x%8")
                .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())
                .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height())));
    for (const QString& name : buttons) {
        auto* button = dialog->findChild<QWidget*>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QVERIFY2(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())), qPrintable(name));
        // A button can lie within the dialog's rectangle and still be clipped by a scroll area or
        // another parent, so the part that can be painted must span the whole button too.
        QVERIFY2(button->visibleRegion().boundingRect() == button->rect(), qPrintable(name));
    }
}

// Polls, because the dialog may appear only after the event loop has run. It takes the last match
// among the window's children; one that is found but not visible in time still gives null.
template <class T>
T* shownDialog(QWidget* window, const QString& name)
{
    T* found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        const auto all = window->findChildren<T*>(name);
        found = all.isEmpty() ? nullptr : all.last();
        return found && found->isVisible();
    }, pos::test::kWaitMs);
    return shown ? found : nullptr;
}

const QStringList kDialogButtons{QStringLiteral("appDialogCancel"), QStringLiteral("appDialogPrimary")};

} // namespace

class DialogsFitWindowTest : public QObject {
    Q_OBJECT

private slots:
    void dialogPlace_data()
    {
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("place");
        // On a screen of 1366 x 728 free.
        QTest::newRow("centred on the window") << QSize(400, 300) << QRect(0, 0, 1366, 728) << QPoint(483, 214);
        // The part of the window on the screen is 700 x 600 at 0,20, so x is (700 - 400) / 2 = 150
        // and y is 20 + (600 - 300) / 2 = 170.
        QTest::newRow("window off the screen's top-left") << QSize(400, 300) << QRect(-100, 20, 800, 600) << QPoint(150, 170);
        // Plain centring would give y = 40 + (600 - 700) / 2 = -10, above the window, so y stops
        // at 40; x is still centred, 10 + (1280 - 400) / 2 = 450.
        QTest::newRow("taller than the window: at its top") << QSize(400, 700) << QRect(10, 40, 1280, 600) << QPoint(450, 40);
        QTest::newRow("window wholly off the screen: the screen") << QSize(400, 300) << QRect(2000, 0, 800, 600)
                                                                   << QPoint(483, 214);
    }
    void dialogPlace()
    {
        QFETCH(QSize, dialog);
        QFETCH(QRect, window);
        QFETCH(QPoint, place);
        // The pos:: is needed: inside this class the plain name finds the test slot, not the
        // function under test.
        QCOMPARE(pos::dialogPlace(dialog, window, QRect(0, 0, 1366, 728)), place);
    }

    // Each dialog at the till's common window sizes, at its tallest.
    void fitsTheWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("window");
        // fitsTheWindow chooses its branch by these texts, by the whole name or by how it starts
        // and ends, so a name changed only here can fall through to the receipt branch.
        for (const char* name : {"long message", "return before the bill", "return with the bill open",
                 "sales order of many lines", "receipt"}) {
            for (const QSize size : {QSize(1024, 600), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 at %2x%3").arg(QLatin1String(name)).arg(size.width()).arg(size.height())))
                    << QString::fromLatin1(name) << size;
            }
        }
    }
    void fitsTheWindow()
    {
        QFETCH(QString, dialog);
        QFETCH(QSize, window);
        if (dialog == QLatin1String("long message")) {
            QWidget w;
            w.resize(window);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QString message;
            for (int i = 0; i < 60; ++i) {
                message += QStringLiteral("The supplier's goods are counted and the bill is checked against the order. ");
            }
            QPointer<AppDialog> d = confirmStepDialog(QStringLiteral("Close short?"), message, QStringLiteral("Close short"), &w);
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            fitsItsWindow(d, &w, kDialogButtons);
            d->reject();
        } else if (dialog.startsWith(QLatin1String("return"))) {
            test::ReturnTill till;
            QWidget w;
            w.resize(window);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // The task is held while the test works on the open dialog. Declared after till and w,
            // it is also destroyed before them.
            test::PendingTask<std::optional<TillReturn>> result(showNewReturnDialog(&w, till.container, false));
            auto* d = shownDialog<NewReturnDialog>(&w, QStringLiteral("newReturnDialog"));
            QVERIFY(d);
            if (dialog.endsWith(QLatin1String("open"))) {
                auto* field = d->findChild<QLineEdit*>(QStringLiteral("returnFindField"));
                QTest::keyClicks(field, QStringLiteral("000007"));
                QTest::keyClick(field, Qt::Key_Return);
                POS_TRY_VERIFY(d->findChild<QWidget*>(QStringLiteral("returnBillHeader"))->isVisible());
                POS_TRY_VERIFY(d->primaryButton()->isVisible());
                fitsItsWindow(d, &w, kDialogButtons);
            } else {
                fitsItsWindow(d, &w, {QStringLiteral("appDialogCancel")});
            }
            d->reject();
            QVERIFY(result.wait(pos::test::kWaitMs));
        } else if (dialog == QLatin1String("sales order of many lines")) {
            test::SalesOrderTill till;
            till.window.resize(window);
            QVERIFY(QTest::qWaitForWindowExposed(&till.window));
            test::PendingTask<std::optional<Json>> result(SalesOrderFormDialog::open(&till.window, till.container));
            auto* d = till.opened<SalesOrderFormDialog>(QStringLiteral("salesOrderForm"));
            QVERIFY(d);
            for (int i = 0; i < 14; ++i) {
                Product p = test::SalesOrderTill::atta();
                p.variantId = QStringLiteral("var_%1").arg(i);
                p.name = QStringLiteral("Item %1").arg(i);
                d->linesEditor()->choose(p);
            }
            fitsItsWindow(d, &till.window, {QStringLiteral("appDialogCancel"), QStringLiteral("save-so")});
            d->reject();
            QVERIFY(result.wait(pos::test::kWaitMs));
        } else {
            test::CheckoutTill till;
            QWidget w;
            w.resize(window);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            SavedSale sale;
            sale.invoiceNumber = QStringLiteral("BR1-T2-000001");
            sale.createdAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
            sale.sale.cashierId = QStringLiteral("u1");
            sale.sale.cashierName = QStringLiteral("Asha Rao");
            for (int i = 0; i < 20; ++i) {
                sale.sale.items.append(NewSaleItem{QStringLiteral("tea"), QStringLiteral("SKU-TEA"), QStringLiteral("Tea"), 2,
                    32000, 0, 1800, 9763, 64000});
            }
            // Twenty lines of 2 x 32000 = 64000 come to 1280000; the 20 must follow the loop count
            // above or the totals no longer match the lines.
            sale.sale.subtotalMinor = sale.sale.totalMinor = 20 * 64000;
            auto* d = new ReceiptDialog(till.container, sale, std::nullopt, true, &w);
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            POS_TRY_VERIFY(d->findChild<QWidget*>(QStringLiteral("receiptPreview"))->isVisible());
            fitsItsWindow(d, &w, {QStringLiteral("receiptClose"), QStringLiteral("receiptPrint")});
            d->reject();
            // This dialog is built directly, with no task to wait for, so the test deletes it
            // itself while its till and window still exist.
            delete d;
        }
    }
};

POS_TEST_MAIN(DialogsFitWindowTest)
#include "dialogs_fit_window_test.moc"
