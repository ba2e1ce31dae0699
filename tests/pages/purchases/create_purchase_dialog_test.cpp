/*
 * Takes the create-purchase dialog from open to close against a fake backend and checks both what
 * the cashier sees and what is sent. A helper opens the dialog as a pending task, fills it and
 * presses save; the task ends with the created order, or with no value on cancel. Faults are set
 * on the backend before the dialog opens, because the supplier list is fetched at once. The thread
 * through the tests is the idempotency key: it is kept when the outcome is unknown and replaced
 * after a refusal.
 */
#include "pages/purchases/create_purchase_dialog.h"
#include "purchase_till.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "widgets/controls/dropdown.h"
#include "widgets/form/product_lines_editor.h"

using namespace pos;
using pos::test::PendingTask;
using pos::test::PurchaseTill;

namespace {

// The backend's request log and its forced answers are looked up by method and path, so these must
// equal the paths the dialog calls.
const std::string kCreate = "/terminal/purchases";
const std::string kSupplierListPath = "/terminal/suppliers";

Product catalogProduct(const char* id, const char* name, qint64 rateBps)
{
    Product p;
    p.variantId = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.sku = QString::fromLatin1(id).toUpper();
    p.taxRateBps = rateBps;
    return p;
}

// Opening starts the task first and then looks the dialog up by name. The dialog pointer is only
// borrowed, and the till is held by reference and has to outlive this.
struct OpenDialog {
    explicit OpenDialog(PurchaseTill& till) : till(till), task(CreatePurchaseDialog::open(&till.window, till.container))
    {
        dialog = till.opened<CreatePurchaseDialog>(QStringLiteral("createPurchaseDialog"));
    }

    // Both products picked, the salt twice: one line of 2.
    void fill()
    {
        // The supplier box is usable only once the list has loaded. Entry 1 is the second
        // supplier, sent later as "sup_po_demo_2".
        POS_TRY_VERIFY(dialog->findChild<Dropdown*>(QStringLiteral("po-supplier"))->isEnabled());
        dialog->chooseSupplier(1);
        ProductLinesEditor* editor = dialog->linesEditor();
        editor->choose(catalogProduct("var_salt_1kg", "Tata Salt 1 kg", 0));
        editor->choose(catalogProduct("var_oil_1l", "Fortune Sunflower Oil 1 L", 500));
        editor->choose(catalogProduct("var_salt_1kg", "Tata Salt 1 kg", 0));
        // The rows made before the last pick go now, not later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Fields are found by object name, so the replaced rows must be gone by now, or the price
        // could be typed into an old "line-price-0".
        till.type(QStringLiteral("line-price-0"), QStringLiteral("24"));
        // A cost of 0 is a valid entry; only an empty one is refused.
        till.type(QStringLiteral("line-price-1"), QStringLiteral("0"));
    }
    void save() { QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("save-po")), Qt::LeftButton); }
    QString error() const { return dialog->error(); }

    PurchaseTill& till;
    PendingTask<std::optional<Json>> task;
    CreatePurchaseDialog* dialog = nullptr;
};

} // namespace

class CreatePurchaseDialogTest : public QObject {
    Q_OBJECT

private slots:
    void offersActiveSuppliersAndSendsTheOrder()
    {
        PurchaseTill till({QStringLiteral("procurement:create")});
        OpenDialog d(till);
        QVERIFY(d.dialog);
        // The entries appear when the request is answered, so they are polled. The checks after it
        // show that the backend was asked for active suppliers only.
        POS_TRY_COMPARE(d.dialog->findChild<Dropdown*>(QStringLiteral("po-supplier"))->entries(),
            (QStringList{"Sri Balaji Traders (SUP-001)", "Deccan Mobiles (SUP-002)"}));
        const fakebackend::LoggedRequest asked = till.fx.backend.requestsTo("GET", kSupplierListPath)[0];
        QCOMPARE(asked.queryValue("status"), std::optional<std::string>("active"));
        QCOMPARE(asked.queryValue("limit"), std::optional<std::string>("100"));
        QVERIFY(!asked.queryValue("q"));

        // Supplier and lines are both missing here, and the supplier is the one reported.
        d.save();
        POS_TRY_COMPARE(d.error(), QStringLiteral("Pick a supplier."));
        d.fill();
        POS_TRY_COMPARE(d.till.window.findChild<QLineEdit*>(QStringLiteral("line-qty-0"))->text(), QStringLiteral("2"));
        d.till.type(QStringLiteral("line-price-0"), QString());
        d.save();
        POS_TRY_COMPARE(d.error(), QStringLiteral("Tata Salt 1 kg: enter a quantity and a cost."));
        d.till.type(QStringLiteral("line-price-0"), QStringLiteral("24"));
        d.till.type(QStringLiteral("po-notes"), QStringLiteral(" Before Diwali "));
        d.save();
        // The second press comes while the first is still being sent and must not raise another
        // order; the call count below stays at 1.
        d.save();
        QVERIFY(d.task.wait(pos::test::kWaitMs));
        QCOMPARE(till.fx.backend.callCount("POST", kCreate), 1);
        const fakebackend::LoggedRequest sent = till.fx.backend.requestsTo("POST", kCreate)[0];
        // Compared as text, so the order of the keys counts too. "24" becomes 2400 minor units,
        // the salt picked twice is one line of 2, the untouched extra costs go out as 0, and the
        // notes lose their outer spaces.
        QCOMPARE(sent.json().dump(),
            std::string(R"({"supplier_id":"sup_po_demo_2","lines":[)"
                        R"({"variant_id":"var_salt_1kg","quantity":2,"unit_cost_minor":2400,"tax_rate_bps":0},)"
                        R"({"variant_id":"var_oil_1l","quantity":1,"unit_cost_minor":0,"tax_rate_bps":500}],)"
                        R"("additional_costs_minor":0,"notes":"Before Diwali","cashier_id":"usr_asha"})"));
        QVERIFY(sent.header("idempotency-key"));
        const std::optional<Json> closed = d.task.value();
        QVERIFY(closed);
        QCOMPARE((*closed)["status"].get<std::string>(), std::string("DRAFT"));
        // The dialog hands back the order the backend stored, not a copy of the form.
        QCOMPARE((*closed)["id"], till.fx.backend.snapshot().purchases.back()["id"]);
    }

    // The backend may have raised the order: the form locks and the retry
    // repeats key and body, so one order is raised.
    void anUnknownOutcomeRepeatsTheSameOrder()
    {
        PurchaseTill till({QStringLiteral("procurement:create")});
        till.fx.backend.loseAnswers("POST", kCreate);
        OpenDialog d(till);
        d.fill();
        d.save();
        POS_TRY_COMPARE(d.error(), QStringLiteral("The office may already have this. Press Create purchase order again: it is sent with the same reference and cannot be recorded twice."));
        // The message alone does not mean the dialog is ready; the retry waits until it is no
        // longer busy, or the press could be ignored.
        POS_TRY_VERIFY(!d.dialog->isBusy());
        QVERIFY(!d.dialog->linesEditor()->isEnabled());
        QVERIFY(!d.till.window.findChild<QLineEdit*>(QStringLiteral("po-freight"))->isEnabled());
        d.save();
        QVERIFY(d.task.wait(pos::test::kWaitMs));
        QVERIFY(d.task.value());
        const auto sent = till.fx.backend.requestsTo("POST", kCreate);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
        // The bodies are compared whole: the same key with different contents would not be the
        // same order.
        QCOMPARE(sent[0].body, sent[1].body);
        QCOMPARE(till.fx.backend.snapshot().purchases.size(), std::size_t(3));
    }

    // A refusal raised nothing: the cashier may change the order, and it
    // goes under a new key.
    void aRefusalMakesANewKey()
    {
        PurchaseTill till({QStringLiteral("procurement:create")});
        // Answers the first attempt only; the second save below goes through.
        till.fx.backend.forceAnswer("POST", kCreate, 422, Json::parse(R"({"error":{"message":"Costs look wrong."}})"));
        OpenDialog d(till);
        d.fill();
        d.save();
        POS_TRY_COMPARE(d.error(), QStringLiteral("Costs look wrong."));
        QVERIFY(d.dialog->linesEditor()->isEnabled());
        // Changes the order between the attempts: "150.50" is sent as 15050 minor units.
        d.till.type(QStringLiteral("po-freight"), QStringLiteral("150.50"));
        d.save();
        QVERIFY(d.task.wait(pos::test::kWaitMs));
        const auto sent = till.fx.backend.requestsTo("POST", kCreate);
        QCOMPARE(sent.size(), std::size_t(2));
        QVERIFY(sent[0].header("idempotency-key") != sent[1].header("idempotency-key"));
        QCOMPARE(sent[1].json()["additional_costs_minor"].get<long long>(), 15050LL);
    }

    // With no suppliers, an error label stands where the box would be. Saving is still possible to
    // press but stops at the missing supplier, so no order is sent.
    void suppliersThatDoNotLoadLeaveNothingToPick()
    {
        PurchaseTill till({QStringLiteral("procurement:create")});
        till.fx.backend.forceAnswer("GET", kSupplierListPath, 500, Json::parse(R"({"error":{"message":"Suppliers are down."}})"));
        OpenDialog d(till);
        auto* error = d.till.opened<QLabel>(QStringLiteral("po-supplier-error"));
        QVERIFY(error);
        QCOMPARE(error->text(), QStringLiteral("Suppliers are down."));
        QVERIFY(!d.dialog->findChild<QWidget*>(QStringLiteral("po-supplier")));
        d.save();
        POS_TRY_COMPARE(d.error(), QStringLiteral("Pick a supplier."));
        QTest::mouseClick(d.dialog->findChild<QWidget*>(QStringLiteral("appDialogCancel")), Qt::LeftButton);
        QVERIFY(d.task.wait(pos::test::kWaitMs));
        // Cancel ends the task with no value, which is how the caller tells it from a created
        // order.
        QVERIFY(!d.task.value());
        QCOMPARE(till.fx.backend.callCount("POST", kCreate), 0);
    }
};

POS_TEST_MAIN(CreatePurchaseDialogTest)
#include "create_purchase_dialog_test.moc"
