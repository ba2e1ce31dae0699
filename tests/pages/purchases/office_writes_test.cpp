// Every dialog that books money or stock at the office, against the fake
// backend: an answer lost or not given yet is never booked twice, never
// forgotten, and a refusal lets the cashier correct the form.

#include "features/gate/backend_provider.h"
#include "features/sync/sync_providers.h"
#include "features/sales/day_close.h"
#include "pages/purchases/create_purchase_dialog.h"
#include "pages/purchases/pay_bills_dialog.h"
#include "pages/purchases/receive_goods_dialog.h"
#include "pages/purchases/return_goods_dialog.h"
#include "pages/purchases/supplier_form_dialog.h"
#include "pages/sales/close_day_dialog.h"
#include "pages/sales_orders/handover_dialog.h"
#include "pages/sales_orders/sales_order_form_dialog.h"
#include "pages/wholesale/account_form_dialog.h"
#include "pages/wholesale/record_payment_dialog.h"
#include "purchase_till.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/dropdown.h"
#include "widgets/dialogs/office_write_dialog.h"
#include "widgets/form/product_lines_editor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace pos;
using pos::test::PendingTask;
using pos::test::PurchaseTill;

namespace {

// Only the start of the message is fixed. What follows names the dialog's own primary button,
// which lostThenEveryControlTried checks separately.
const QString kUnknownStart = QStringLiteral("The office may already have this. Press ");

// What happens to a write after the first press. A new value needs a row in the scenarios table of
// aWriteIsBookedOnce_data and a case in the switch of aWriteIsBookedOnce; without the row it never
// runs.
enum class OfficeWriteCase {
    lostThenSamePress,
    unknownRefusedThenEdited,
    lostThenClosed,
    bookedWithoutBody,
    notNow,
    lostThenEveryControlTried,
    lostThenClosedAndOpenedAgain,
    lostThenDialogGone,
    onItsWayThenBooked,
    onItsWayThenRefused,
    lostThenClosedThenSynced,
};

// One dialog described as data, so that the same scenarios can run against every one of them. The
// entries in officeWrites are filled by position, so a new member belongs at the end with a
// default, or each entry has to change.
struct OfficeWrite {
    // Forms the first half of the test row's name.
    const char* name;
    // The object name by which the test waits for the dialog, also when it is opened a second or
    // third time.
    QString dialog;
    // The path the dialog posts to. It serves to force, lose or delay answers, to count the
    // requests, and to find what was booked.
    std::string path;
    QString field; // typed in by fill and edit, locked while the outcome is unknown
    // Puts records into the backend before the dialog opens. May be empty, so it has to be tested
    // before it is called.
    std::function<void(PurchaseTill&)> seed;
    // Ends true when the caller reads its records again.
    std::function<QCoro::Task<bool>(PurchaseTill&)> open;
    // Must leave the form complete enough for one press to send it, and the field at a value other
    // than the edited one.
    std::function<void(PurchaseTill&, QWidget*)> fill;
    QString edited; // the field's text after the edit
    // Tells the edited body from the first one. It is used both ways: false after a plain retry,
    // which must repeat the old body, and true after a refusal, when the correction must arrive.
    std::function<bool(const Json&)> holdsEdit;
    // What a refusal says: the server's message unless the dialog has its own.
    QString refusalSaid = QStringLiteral("Not like that.");
};

// The account the sales order is made out to, built by hand because chooseAccount takes a row
// directly and no search has to be played through.
BusinessAccountRow officeWritesLakshmi()
{
    BusinessAccountRow a;
    a.id = QStringLiteral("acc_lakshmi");
    a.accountCode = QStringLiteral("BA-0001");
    a.legalName = QStringLiteral("Lakshmi Hotel & Caterers");
    a.gstin = QStringLiteral("29AAFFL1234K1Z2");
    a.priceListId = QStringLiteral("pl_hotels");
    a.creditLimitMinor = 5000000;
    a.creditDays = 15;
    a.status = QStringLiteral("active");
    return a;
}

// The rate is in basis points, so 500 means 5 %. The SKU is just the id in capitals: var_salt_1kg
// becomes VAR_SALT_1KG.
Product officeWritesProduct(const char* id, const char* name, qint64 rateBps)
{
    Product p;
    p.variantId = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.sku = QString::fromLatin1(id).toUpper();
    p.taxRateBps = rateBps;
    return p;
}

// Serves as the backend's receipt and also as the bill handed to the pay dialog, which keeps the
// id and the 100000 paise owed the same on both sides.
const Json kOfficeWritesReceipt = Json::parse(R"({"id":"grn_a","grn_number":"GRN-0100","purchase_id":"po_demo_1",
    "owed_minor":100000,"due_date":"2025-04-01","supplier_invoice_number":null,"items":[
    {"id":"grn_a_1","name":"Tata Salt 1kg","quantity":10,"returned_quantity":0,"landed_unit_cost_minor":2400}]})");

void addOfficeWritesReceipt(PurchaseTill& till)
{
    till.fx.backend.update([](fakebackend::BackendState& s) { s.goodsReceipts.push_back(kOfficeWritesReceipt); });
}

// Reads the first line only, which is the one the receive, return, purchase and sales order
// entries edit.
int firstQuantity(const Json& body) { return body["lines"][0]["quantity"].get<int>(); }

QList<OfficeWrite> officeWrites()
{
    // Built anew on each call. The data function passes on only an index and the test looks it up
    // in a second list, so the order has to be the same every time. The open lambdas are
    // coroutines and capture nothing: their till is a parameter, which has to outlive the task.
    QList<OfficeWrite> all;
    all.append({"receive goods", QStringLiteral("receiveGoodsDialog"), "/terminal/purchases/po_demo_1/receive",
        QStringLiteral("recv-po_demo_1_l1"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            // A dialog closed without booking gives an empty optional. has_value() turns that into
            // the yes or no the scenarios check: whether the caller has to read again.
            const auto r = co_await ReceiveGoodsDialog::open(&t.window, t.container, t.purchase());
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget*) {
            t.type(QStringLiteral("recv-po_demo_1_l1"), QStringLiteral("5"));
            // Receiving no phones spares the entry their serial numbers, without which the form
            // would not send.
            t.type(QStringLiteral("recv-po_demo_1_l2"), QStringLiteral("0"));
        },
        QStringLiteral("4"), [](const Json& b) { return firstQuantity(b) == 4; }});
    all.append({"pay bills", QStringLiteral("payBillsDialog"), "/terminal/purchases/po_demo_1/payments",
        QStringLiteral("pay-grn_a"), addOfficeWritesReceipt,
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            QList<Json> bills;
            bills.append(kOfficeWritesReceipt);
            const auto r = co_await PayBillsDialog::open(
                &t.window, t.container, QStringLiteral("po_demo_1"), QStringLiteral("PO-1"), bills);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget*) {
            // 1000 rupees are the whole 100000 paise owed; the edit to 500 makes it 50000. Both
            // stay within the bill, so the form itself has no reason to object.
            t.type(QStringLiteral("pay-grn_a"), QStringLiteral("1000"));
            t.type(QStringLiteral("pay-reference"), QStringLiteral("UTR 77"));
        },
        QStringLiteral("500"), [](const Json& b) { return b["amount_minor"].get<long long>() == 50000; }});
    all.append({"return goods", QStringLiteral("returnGoodsDialog"), "/terminal/goods-receipts/grn_a/returns",
        QStringLiteral("ret-grn_a_1"), addOfficeWritesReceipt,
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            const auto r = co_await ReturnGoodsDialog::open(&t.window, t.container, QStringLiteral("grn_a"));
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget* d) {
            // The quantity fields appear only once the receipt has loaded, which can be after the
            // dialog is visible. Typing before that would find no field.
            POS_TRY_VERIFY(d->findChild<QLineEdit*>(QStringLiteral("ret-grn_a_1")));
            t.type(QStringLiteral("ret-grn_a_1"), QStringLiteral("2"));
            t.type(QStringLiteral("ret-reason"), QStringLiteral("Damaged"));
        },
        QStringLiteral("1"), [](const Json& b) { return firstQuantity(b) == 1; }});
    all.append({"new purchase order", QStringLiteral("createPurchaseDialog"), "/terminal/purchases",
        QStringLiteral("line-qty-0"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            const auto r = co_await CreatePurchaseDialog::open(&t.window, t.container);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget* d) {
            // The test looks dialogs up as AppDialog. The object name in this entry belongs to
            // this class, which is what the unchecked cast rests on.
            auto* dialog = static_cast<CreatePurchaseDialog*>(d);
            // The supplier list is loaded after the dialog opens, and the dropdown is enabled when
            // it is there. Choosing index 0 earlier would have no supplier to pick.
            POS_TRY_VERIFY(dialog->findChild<Dropdown*>(QStringLiteral("po-supplier"))->isEnabled());
            dialog->chooseSupplier(0);
            dialog->linesEditor()->choose(officeWritesProduct("var_salt_1kg", "Tata Salt 1 kg", 0));
            // Carries out pending deleteLater calls now. Line widgets are found by name, and one
            // that is only waiting to be deleted could otherwise be found in place of its
            // successor.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            t.type(QStringLiteral("line-price-0"), QStringLiteral("24"));
        },
        QStringLiteral("3"), [](const Json& b) { return firstQuantity(b) == 3; }});
    // The edited name merely lengthens the first one, so the check compares the whole name; a test
    // for the beginning could not tell the two bodies apart.
    all.append({"supplier add", QStringLiteral("supplierFormDialog"), "/terminal/suppliers", QStringLiteral("supplier-name"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            const auto r = co_await SupplierFormDialog::open(&t.window, t.container, std::nullopt);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget*) { t.type(QStringLiteral("supplier-name"), QStringLiteral("Kaveri Agencies")); },
        QStringLiteral("Kaveri Agencies Pvt"), [](const Json& b) { return b["name"] == "Kaveri Agencies Pvt"; }});
    all.append({"sales order save", QStringLiteral("salesOrderForm"), "/terminal/sales-orders", QStringLiteral("line-qty-0"),
        {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            const auto r = co_await SalesOrderFormDialog::open(&t.window, t.container);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget* d) {
            auto* dialog = static_cast<SalesOrderFormDialog*>(d);
            // The account comes before the product and the quantity last, since line-qty-0 belongs
            // to the line that the chosen product fills.
            dialog->chooseAccount(officeWritesLakshmi());
            dialog->linesEditor()->choose(officeWritesProduct("var_atta_5kg", "Aashirvaad Atta 5 kg", 500));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            t.type(QStringLiteral("line-qty-0"), QStringLiteral("10"));
        },
        QStringLiteral("12"), [](const Json& b) { return firstQuantity(b) == 12; }});
    all.append({"sales order handover", QStringLiteral("handoverDialog"), "/terminal/sales-orders/so_001/dispatch",
        QStringLiteral("handoverVehicle"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            // The dialog takes a loaded order, so the detail is read first. The dialog appears
            // only after that answer, also when the write is opened again.
            const Json json = co_await t.container.read(backendProvider)->salesOrderDetail(QStringLiteral("so_001"));
            const auto r = co_await showHandoverDialog(t.container, SalesOrderDetail::fromJson(json), &t.window);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget*) { t.type(QStringLiteral("handoverVehicle"), QStringLiteral("KA01ZZ0001")); },
        QStringLiteral("KA01AB1234"), [](const Json& b) { return b.value("vehicle_number", "") == "KA01AB1234"; }});
    all.append({"business account add", QStringLiteral("accountForm"), "/terminal/customer-accounts",
        QStringLiteral("acc-legal"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            const auto r = co_await AccountFormDialog::open(&t.window, t.container, std::nullopt);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget*) {
            // The contact name is filled once and left alone. The legal name is the field that
            // gets locked and edited.
            t.type(QStringLiteral("acc-name"), QStringLiteral("Ravi Kumar"));
            t.type(QStringLiteral("acc-legal"), QStringLiteral("Ravi Provisions"));
        },
        QStringLiteral("Ravi Provisions LLP"), [](const Json& b) { return b["legal_name"] == "Ravi Provisions LLP"; }});
    all.append({"record payment", QStringLiteral("recordPayment"), "/terminal/customer-accounts/acc_lakshmi/receipts",
        QStringLiteral("receipt-amount"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            // Nothing is outstanding on this account, and the payment of 5000 is still expected to
            // be booked. The edit to 500 gives 50000 paise.
            const Json account{{"id", "acc_lakshmi"}, {"legal_name", "Lakshmi Hotel & Caterers"},
                {"credit", {{"outstanding_minor", 0}}}};
            const auto r = co_await RecordPaymentDialog::open(&t.window, t.container, account);
            co_return r.has_value();
        },
        [](PurchaseTill& t, QWidget*) { t.type(QStringLiteral("receipt-amount"), QStringLiteral("5000")); },
        QStringLiteral("500"), [](const Json& b) { return b["amount_minor"].get<long long>() == 50000; }});
    all.append({"day close", QStringLiteral("closeDayDialog"), "/terminal/day-close", QStringLiteral("closeDayCounted"), {},
        [](PurchaseTill& t) -> QCoro::Task<bool> {
            // The outcome of the day close dialog is not passed on, so true here means only that
            // the dialog has ended. For this entry the checks of the task's value prove no more
            // than that; the booking is proved by the requests.
            co_await showCloseDayDialog(&t.window, t.container);
            co_return true;
        },
        [](PurchaseTill& t, QWidget*) { t.type(QStringLiteral("closeDayCounted"), QStringLiteral("2500")); },
        QStringLiteral("2400"), [](const Json& b) { return b["counted_cash_minor"].get<long long>() == 240000; }});
    return all;
}

// What the dialog shows: its title, its primary, every text and field.
QStringList officeWriteShown(QWidget* dialog)
{
    // Compared before and after tryEveryOfficeWriteControl, so it has to catch every visible
    // change of text. A label that is merely shown or hidden keeps its text, hence the mark on
    // hidden ones. Visibility is taken relative to the dialog, so it does not depend on the dialog
    // itself being on screen.
    QStringList shown{dialog->windowTitle()};
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            shown << label->text() + (label->isVisibleTo(dialog) ? QString() : QStringLiteral(" (hidden)"));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            shown << button->text();
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            shown << line->text();
        }
    }
    return shown;
}

// Every control of the dialog but its own two buttons that still takes
// input: each is pressed, typed into or stepped. Names what was tried.
QStringList tryEveryOfficeWriteControl(AppDialog* dialog)
{
    QStringList tried;
    // The widgets are collected before the first press, as guarded pointers: a press may delete
    // some of them, and those then read as null. Controls that a press creates are not tried.
    const QList<QPointer<QWidget>> all = [&] {
        QList<QPointer<QWidget>> found;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            found << w;
        }
        return found;
    }();
    for (const QPointer<QWidget>& w : all) {
        // Disabled widgets are passed over, and a widget counts as disabled when one of its
        // parents is. Children that are windows of their own, such as popups, are left out by the
        // window check.
        if (!w || w == dialog->primaryButton() || w == dialog->cancelButton() || !w->isVisible() || !w->isEnabled()
            || w->window() != dialog) {
            continue;
        }
        // Controls drawn by the program itself need not derive from a Qt button, so each visible,
        // enabled widget whose class is in pos is clicked and reported. The empty list the tests
        // expect therefore also requires such widgets to be disabled while the dialog is locked.
        const bool ours = QByteArray(w->metaObject()->className()).startsWith("pos::");
        if (auto* line = qobject_cast<QLineEdit*>(w.data())) {
            if (line->isReadOnly()) {
                continue;
            }
            QTest::keyClicks(line, QStringLiteral("9"));
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w.data())) {
            spin->stepUp();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w.data())) {
            // An empty list has no row to press, so it does not count as taking input.
            if (!view->model() || view->model()->rowCount() == 0) {
                continue;
            }
            const QRect first = view->visualRect(view->model()->index(0, 0));
            // Item views take mouse events on their viewport, and visualRect gives its position in
            // that viewport's coordinates.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
        } else if (qobject_cast<QAbstractButton*>(w.data()) || qobject_cast<QComboBox*>(w.data()) || ours) {
            QTest::mouseClick(w, Qt::LeftButton);
        } else {
            continue;
        }
        // The press may have deleted the widget, so its name is read only if it still exists;
        // otherwise the entry says "gone".
        tried << QString::fromLatin1(w ? w->metaObject()->className() : "gone") + QLatin1Char(' ')
                + (w ? w->objectName() : QString());
    }
    // Whatever a press opened over the dialog goes again.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A popup or question left open could swallow the clicks that follow. Only visible windows
        // whose direct parent is the dialog are closed.
        if (top != dialog && top->isVisible() && top->parentWidget() == dialog) {
            top->close();
        }
    }
    return tried;
}

// The writes the backend booked under distinct keys, with their bodies.
std::vector<Json> officeWritesBooked(const PurchaseTill& till, const std::string& path)
{
    std::vector<Json> booked;
    const fakebackend::BackendState s = till.fx.backend.snapshot();
    // The closing blank ends the path, so "/terminal/purchases" does not also match
    // "/terminal/purchases/po_demo_1/receive". The idempotency key comes after it.
    const std::string prefix = "POST " + path + " ";
    for (const auto& [key, body] : s.keyedRequests) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix.
        if (key.rfind(prefix, 0) == 0) {
            booked.push_back(body);
        }
    }
    return booked;
}

} // namespace

// Lets the enum travel through a QVariant in the test table. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(OfficeWriteCase)

class OfficeWritesTest : public QObject {
    Q_OBJECT

private slots:
    void aWriteIsBookedOnce_data()
    {
        // The write travels as an index, since a struct full of functions would need its own
        // metatype. The scenario is passed as itself.
        QTest::addColumn<int>("write");
        QTest::addColumn<OfficeWriteCase>("scenario");
        const QList<OfficeWrite> all = officeWrites();
        const std::pair<OfficeWriteCase, const char*> scenarios[] = {
            {OfficeWriteCase::lostThenSamePress, "lost answer, pressed again"},
            {OfficeWriteCase::unknownRefusedThenEdited, "unknown, refused, edited"},
            {OfficeWriteCase::lostThenClosed, "lost answer, closed"},
            {OfficeWriteCase::bookedWithoutBody, "2xx without a body"},
            {OfficeWriteCase::notNow, "408, 409, 429"},
            {OfficeWriteCase::lostThenEveryControlTried, "lost answer, every control tried"},
            {OfficeWriteCase::lostThenClosedAndOpenedAgain, "lost answer, closed, opened again"},
            {OfficeWriteCase::lostThenDialogGone, "lost answer, gone with its page"},
            {OfficeWriteCase::onItsWayThenBooked, "gone on its way, booked while the next is open"},
            {OfficeWriteCase::onItsWayThenRefused, "gone on its way, refused while the next is open"},
            {OfficeWriteCase::lostThenClosedThenSynced, "lost answer, closed, sent again by the sync"},
        };
        // Crosses every write with every scenario: 10 writes and 11 scenarios give 110 rows, with
        // names such as "pay bills: lost answer, closed".
        for (int i = 0; i < all.size(); ++i) {
            for (const auto& [scenario, words] : scenarios) {
                QTest::addRow("%s: %s", all[i].name, words) << i << scenario;
            }
        }
    }
    void aWriteIsBookedOnce()
    {
        QFETCH(int, write);
        QFETCH(OfficeWriteCase, scenario);
        // Taken as a copy, because the list is a temporary that is gone after this statement; a
        // reference into it would dangle.
        const OfficeWrite w = officeWrites().at(write);
        PurchaseTill till({QStringLiteral("procurement:create"), QStringLiteral("procurement:receive"),
            QStringLiteral("procurement:pay"), QStringLiteral("procurement:return"), QStringLiteral("suppliers:create"),
            QStringLiteral("wholesale:create"), QStringLiteral("wholesale:dispatch"), QStringLiteral("wholesale_till:credit"),
            QStringLiteral("customer_accounts:create"), QStringLiteral("wholesale:receive_payment")});
        // Seeding comes before open, as a dialog may read its records while it opens. Calling an
        // empty std::function would throw.
        if (w.seed) {
            w.seed(till);
        }
        fakebackend::FakeBackend& backend = till.fx.backend;
        PendingTask<bool> closing(w.open(till));
        auto* dialog = till.opened<AppDialog>(w.dialog);
        QVERIFY(dialog);
        // A new till has no write of unknown outcome, so the dialog has to start without a
        // message. The same check later shows that a settled write was forgotten.
        QCOMPARE(dialog->error(), QString());
        w.fill(till, dialog);
        // Looked up after fill, because choosing a product can replace the line that holds the
        // field, and an earlier pointer could be left dangling.
        auto* field = dialog->findChild<QLineEdit*>(w.field);
        QVERIFY(field);
        // Holds the bare dialog pointer, so it may be called only while the first dialog lives.
        const auto press = [dialog] { QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton); };
        const auto unknownSaid = [dialog] { return dialog->error().startsWith(kUnknownStart); };
        // Asks the backend at each call and counts every request that reached it, including those
        // refused or left without an answer. officeWritesBooked counts only what was booked.
        const auto sent = [&] { return backend.requestsTo("POST", w.path); };
        // A dialog that shows its own done view is done with "Done".
        // The dialog may be gone before the task that opened it has finished.
        const QPointer<AppDialog> alive(dialog);
        // Ends a write that is expected to succeed. Some dialogs close by themselves, others first
        // show a done view that needs one more press. The guarded pointer is tested before the
        // button is read, since the dialog may go while the loop waits.
        const auto finish = [&] {
            (void)QTest::qWaitFor(
                [&] { return closing.finished() || !alive || alive->primaryButton()->text() == QStringLiteral("Done"); },
                pos::test::kWaitMs);
            if (!closing.finished() && alive) {
                // A failed check in here leaves only the lambda, and the scenario goes on with the
                // failure recorded.
                QVERIFY(dialog->error().isEmpty());
                press();
            }
            QVERIFY(closing.wait(pos::test::kWaitMs));
        };

        switch (scenario) {
        case OfficeWriteCase::lostThenSamePress: {
            // Has to be set before the press. The backend books the write and only its answer is
            // lost, which is why one booking is found although two requests were sent.
            backend.loseAnswers("POST", w.path);
            press();
            // Read-only from the press on: what goes is what is shown.
            QVERIFY(dialog->isBusy());
            // Nothing is waited for between the press and these checks, so the lock has to be in
            // place when the click returns, before any answer.
            QVERIFY(!field->isEnabled());
            POS_TRY_VERIFY2(unknownSaid(), qPrintable(dialog->error()));
            QVERIFY(!field->isEnabled());
            till.type(w.field, w.edited); // read-only: nothing changes
            QVERIFY(dialog->primaryButton()->isEnabled());
            press();
            finish();
            QVERIFY(closing.value());
            QCOMPARE(sent().size(), std::size_t(2));
            QCOMPARE(sent()[0].header("idempotency-key"), sent()[1].header("idempotency-key"));
            QVERIFY(sent()[0].json() == sent()[1].json());
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            // The text typed while the field was locked must not have got into the booking.
            QVERIFY(!w.holdsEdit(officeWritesBooked(till, w.path)[0]));
            break;
        }
        case OfficeWriteCase::unknownRefusedThenEdited: {
            // A 503 does not tell whether the write was booked, so the dialog treats it like a
            // lost answer and keeps the form locked.
            backend.forceAnswer("POST", w.path, 503, Json{{"error", {{"message", "Try later."}}}});
            press();
            POS_TRY_VERIFY2(unknownSaid(), qPrintable(dialog->error()));
            QVERIFY(!field->isEnabled());
            // This refusal answers the repeated key, so it settles the open question: nothing was
            // booked under that key and the form may be corrected.
            backend.forceAnswer("POST", w.path, 422, Json{{"error", {{"message", "Not like that."}}}});
            press();
            POS_TRY_COMPARE(dialog->error(), w.refusalSaid);
            QVERIFY(field->isEnabled());
            till.type(w.field, w.edited);
            press();
            finish();
            const auto got = sent();
            // The three requests are the 503, the 422 and the booking. The first two share a key;
            // the third carries the edited body and so takes a new one.
            QCOMPARE(got.size(), std::size_t(3));
            QCOMPARE(got[0].header("idempotency-key"), got[1].header("idempotency-key"));
            QVERIFY(got[2].header("idempotency-key") != got[1].header("idempotency-key"));
            const std::vector<Json> booked = officeWritesBooked(till, w.path);
            QCOMPARE(booked.size(), std::size_t(1));
            QVERIFY(w.holdsEdit(booked[0]));
            break;
        }
        case OfficeWriteCase::lostThenClosed: {
            backend.loseAnswers("POST", w.path);
            press();
            POS_TRY_VERIFY(unknownSaid());
            // Closing asks first; "Back" keeps the dialog and its write.
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            auto* asking = till.opened<AppDialog>(QStringLiteral("confirmStep"));
            QVERIFY(asking);
            QVERIFY(asking->findChild<QLabel*>(QStringLiteral("appDialogBody"))->text().startsWith(QStringLiteral("The office may already have this.")));
            QTest::mouseClick(asking->cancelButton(), Qt::LeftButton);
            // Waits until the first question is hidden, so that the next click on Cancel reaches
            // the dialog below it.
            POS_TRY_VERIFY(!asking->isVisible());
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            // The first question may linger hidden until it is deleted.
            const auto askingNow = [&]() -> AppDialog* {
                // opened() looks at the first child of that name, which may be the old, hidden
                // question. This goes through all of them and takes the visible one.
                for (AppDialog* d : till.window.findChildren<AppDialog*>(QStringLiteral("confirmStep"))) {
                    if (d->isVisible()) {
                        return d;
                    }
                }
                return nullptr;
            };
            POS_TRY_VERIFY((asking = askingNow()) != nullptr);
            QTest::mouseClick(asking->primaryButton(), Qt::LeftButton);
            QVERIFY(closing.wait(pos::test::kWaitMs));
            QVERIFY(closing.value()); // the caller reads again
            // Closing sends nothing by itself. The single booking comes from the first press,
            // whose answer never arrived.
            QCOMPARE(sent().size(), std::size_t(1));
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            break;
        }
        case OfficeWriteCase::bookedWithoutBody: {
            // A success without any content still counts as booked. Treating it as unknown would
            // lock the form and lead to a second request, which the count of 1 rules out.
            backend.answerWithoutBody("POST", w.path);
            press();
            finish();
            QVERIFY(closing.value());
            QCOMPARE(sent().size(), std::size_t(1));
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            break;
        }
        case OfficeWriteCase::lostThenEveryControlTried: {
            backend.loseAnswers("POST", w.path);
            press();
            POS_TRY_VERIFY2(unknownSaid(), qPrintable(dialog->error()));
            // Said with the primary as it reads.
            QVERIFY2(dialog->error().startsWith(kUnknownStart + dialog->primaryButton()->text() + QStringLiteral(" again")),
                qPrintable(dialog->error()));
            // Taken once the message is up, so the message belongs to the text that must stay the
            // same.
            const QStringList before = officeWriteShown(dialog);
            const QStringList tried = tryEveryOfficeWriteControl(dialog);
            // While the outcome is unknown, only the dialog's own two buttons may take input. A
            // control listed here could change the form away from what was sent.
            QVERIFY2(tried.isEmpty(), qPrintable(tried.join(QStringLiteral(", "))));
            QCOMPARE(officeWriteShown(dialog), before);
            press();
            finish();
            QCOMPARE(sent().size(), std::size_t(2));
            QCOMPARE(sent()[0].header("idempotency-key"), sent()[1].header("idempotency-key"));
            QVERIFY(sent()[0].json() == sent()[1].json());
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            break;
        }
        case OfficeWriteCase::lostThenClosedAndOpenedAgain:
        case OfficeWriteCase::lostThenDialogGone: {
            backend.loseAnswers("POST", w.path);
            press();
            POS_TRY_VERIFY2(unknownSaid(), qPrintable(dialog->error()));
            if (scenario == OfficeWriteCase::lostThenDialogGone) {
                // As when a sign-out or a route change takes the page and the
                // dialogs on it.
                delete dialog;
            } else {
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                auto* asking = till.opened<AppDialog>(QStringLiteral("confirmStep"));
                QVERIFY(asking);
                QTest::mouseClick(asking->primaryButton(), Qt::LeftButton);
            }
            QVERIFY(closing.wait(pos::test::kWaitMs));
            // Both dialogs carry the same object name, so the first has to be deleted before the
            // next is looked up, or the old one could be found.
            POS_TRY_VERIFY(!alive);
            // The next dialog for the same write sends what went, under its key.
            PendingTask<bool> again(w.open(till));
            auto* next = till.opened<AppDialog>(w.dialog);
            QVERIFY(next);
            QVERIFY2(next->error().startsWith(kUnknownStart), qPrintable(next->error()));
            // The new dialog was not filled in by this test. It is locked from the start because
            // its primary button will repeat the kept request, not send its fields.
            QVERIFY(next->inputsLocked());
            const QStringList tried = tryEveryOfficeWriteControl(next);
            QVERIFY2(tried.isEmpty(), qPrintable(tried.join(QStringLiteral(", "))));
            QTest::mouseClick(next->primaryButton(), Qt::LeftButton);
            const QPointer<AppDialog> nextAlive(next);
            (void)QTest::qWaitFor(
                [&] { return again.finished() || !nextAlive || nextAlive->primaryButton()->text() == QStringLiteral("Done"); },
                pos::test::kWaitMs);
            // The same ending as in finish, written out because finish is tied to the first dialog
            // and its task.
            if (!again.finished() && nextAlive) {
                QVERIFY2(next->error().isEmpty(), qPrintable(next->error()));
                QTest::mouseClick(next->primaryButton(), Qt::LeftButton);
            }
            QVERIFY(again.wait(pos::test::kWaitMs));
            QVERIFY(again.value());
            // One request from each dialog, with the same key and body: the key outlives the
            // dialog that made it.
            QCOMPARE(sent().size(), std::size_t(2));
            QCOMPARE(sent()[0].header("idempotency-key"), sent()[1].header("idempotency-key"));
            QVERIFY(sent()[0].json() == sent()[1].json());
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            // Known now: a third dialog starts afresh.
            PendingTask<bool> third(w.open(till));
            auto* fresh = till.opened<AppDialog>(w.dialog);
            QVERIFY(fresh);
            QCOMPARE(fresh->error(), QString());
            QVERIFY(!fresh->inputsLocked());
            // No question is expected on this way out, since no write is open any more; the task
            // has to end on the rejection alone.
            fresh->reject();
            QVERIFY(third.wait(pos::test::kWaitMs));
            break;
        }
        case OfficeWriteCase::onItsWayThenBooked:
        case OfficeWriteCase::onItsWayThenRefused: {
            // The page goes while the write is on its way; the next dialog
            // takes it, and its answer comes while that dialog is open.
            const bool refused = scenario == OfficeWriteCase::onItsWayThenRefused;
            if (refused) {
                backend.forceAnswer("POST", w.path, 422, Json{{"error", {{"message", "Not like that."}}}});
            }
            // Far longer than the test ever waits, so the answer comes only when releaseDelayed is
            // called, never by chance beforehand.
            backend.setDelay("POST", w.path, std::chrono::minutes(10));
            press();
            // The request has to reach the backend before the dialog is deleted; otherwise nothing
            // would be on its way.
            POS_TRY_COMPARE(sent().size(), std::size_t(1));
            delete dialog;
            QVERIFY(closing.wait(pos::test::kWaitMs));
            PendingTask<bool> again(w.open(till));
            auto* next = qobject_cast<OfficeWriteDialog*>(till.opened<AppDialog>(w.dialog));
            QVERIFY(next);
            QVERIFY2(next->error().startsWith(kUnknownStart), qPrintable(next->error()));
            QVERIFY(next->inputsLocked());
            // The delay goes back to zero before the release, so that a further request would not
            // be held for ten minutes.
            backend.setDelay("POST", w.path, std::chrono::milliseconds(0));
            backend.releaseDelayed();
            // The dialog follows the answer at once. The fields show the
            // form's defaults, never what went: nothing of them is sent.
            if (refused) {
                POS_TRY_COMPARE(next->error(), QStringLiteral("Not like that."));
                // The refusal settles the write without a press in this dialog, and the form
                // becomes usable again.
                QVERIFY(!next->inputsLocked());
                next->reject();
                QVERIFY(again.wait(pos::test::kWaitMs));
                QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(0));
            } else {
                // Nobody presses anything here: the late success has to close the new dialog by
                // itself.
                QVERIFY(again.wait(pos::test::kWaitMs));
                QVERIFY(again.value()); // the caller reads again
                QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            }
            // The next dialog takes over the request that is under way instead of sending its own,
            // so one is the total for both endings.
            QCOMPARE(sent().size(), std::size_t(1));
            break;
        }
        case OfficeWriteCase::lostThenClosedThenSynced: {
            backend.loseAnswers("POST", w.path);
            press();
            POS_TRY_VERIFY2(unknownSaid(), qPrintable(dialog->error()));
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            auto* asking = till.opened<AppDialog>(QStringLiteral("confirmStep"));
            QVERIFY(asking);
            QTest::mouseClick(asking->primaryButton(), Qt::LeftButton);
            QVERIFY(closing.wait(pos::test::kWaitMs));
            // Nobody opens the form again: the sync sends what went, under
            // its key, and the office books it once.
            const std::shared_ptr<AppDb> db = till.container.read(dbProvider);
            const TerminalInfo me = pos::test::await(till.container.read(backendProvider)->me());
            const QDateTime now = till.container.read(clockProvider)->now();
            pos::test::await(db->saveTerminal(me, QStringLiteral("install-1"), now, now));
            till.container.read(syncControllerProvider)->syncNow();
            // syncNow is not awaited, so the second request is waited for. The first came from the
            // press, the second from the sync, with no dialog open.
            POS_TRY_COMPARE(sent().size(), std::size_t(2));
            QCOMPARE(sent()[0].header("idempotency-key"), sent()[1].header("idempotency-key"));
            QVERIFY(sent()[0].json() == sent()[1].json());
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            // The kept write is dropped after the answer has come, hence the wait. While it is
            // still kept, the next dialog would open locked.
            POS_TRY_VERIFY(pos::test::await(db->keptOfficeWrites()).empty());
            // Known now: the next dialog starts afresh.
            PendingTask<bool> next(w.open(till));
            auto* fresh = till.opened<AppDialog>(w.dialog);
            QVERIFY(fresh);
            QCOMPARE(fresh->error(), QString());
            QVERIFY(!fresh->inputsLocked());
            fresh->reject();
            QVERIFY(next.wait(pos::test::kWaitMs));
            break;
        }
        case OfficeWriteCase::notNow: {
            // These codes are 4xx like the 422, but they are not taken as a refusal: each leaves
            // the outcome open, so key, body and lock all stay.
            for (const int status : {408, 409, 429}) {
                backend.forceAnswer("POST", w.path, status, Json{{"error", {{"message", "Not now."}}}});
                press();
                POS_TRY_VERIFY2(unknownSaid(), qPrintable(dialog->error()));
                QVERIFY(!field->isEnabled());
            }
            press();
            finish();
            const auto got = sent();
            // Three answers that settle nothing and the final booking make four requests. Each is
            // compared with the first, so a key changed halfway would show.
            QCOMPARE(got.size(), std::size_t(4));
            for (const auto& r : got) {
                QCOMPARE(r.header("idempotency-key"), got[0].header("idempotency-key"));
                QVERIFY(r.json() == got[0].json());
            }
            QCOMPARE(officeWritesBooked(till, w.path).size(), std::size_t(1));
            break;
        }
        }
    }
};

// Provides the program's entry point. The moc include after it supplies the meta-object code that
// Q_OBJECT in this source file needs to link.
POS_TEST_MAIN(OfficeWritesTest)
#include "office_writes_test.moc"
