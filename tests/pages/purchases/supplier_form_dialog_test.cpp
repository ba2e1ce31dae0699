/*
 * Checks the dialog that adds or changes a supplier, mostly by the requests it sends to the fake
 * backend. OpenForm starts the dialog, keeps its pending result and waits until it shows; a test
 * then types through the till, presses save and waits for the result before reading the request
 * body. An add goes out as a POST with an idempotency key, a change as a PATCH to the record's own
 * path without one. Records and forced answers have to be in place before the form opens, as a
 * change begins by loading the record.
 */
#include "pages/purchases/supplier_form_dialog.h"
#include "purchase_till.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "widgets/controls/busy_button.h"
#include "widgets/settings/switch_setting.h"

using namespace pos;
using pos::test::PendingTask;
using pos::test::PurchaseTill;

namespace {

const std::string kSupplierFormPath = "/terminal/suppliers";
// The form reads the seeded supplier from this path and sends its changes back to it.
const std::string kOne = "/terminal/suppliers/sup_po_demo_2";

struct OpenForm {
    // No id opens the form for adding, an id opens it for changing that supplier. The task is
    // created first, as that is what brings the dialog up; the body can then wait for it.
    OpenForm(PurchaseTill& till, std::optional<QString> id) :
        till(till), task(SupplierFormDialog::open(&till.window, till.container, std::move(id)))
    {
        dialog = till.opened<SupplierFormDialog>(QStringLiteral("supplierFormDialog"));
    }
    QAbstractButton* save() const { return dialog->findChild<QAbstractButton*>(QStringLiteral("save-supplier")); }
    void pressSave()
    {
        POS_TRY_VERIFY(save()->isEnabled());
        QTest::mouseClick(save(), Qt::LeftButton);
    }
    QLineEdit* field(const char* name) const { return dialog->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QString error() const { return dialog->error(); }

    PurchaseTill& till;
    PendingTask<std::optional<Json>> task;
    // Null if the dialog didn't show in time. The form doesn't own it, and no test touches it once
    // the task has ended.
    SupplierFormDialog* dialog = nullptr;
};

// Fills in the fields the form loads, so a test can tell a kept value from a blank one. Call it
// before opening the form.
void seedFullSupplier(PurchaseTill& till, Json extra = Json::object())
{
    till.fx.backend.update([&](fakebackend::BackendState& s) {
        for (Json& sup : s.suppliers) {
            if (sup["id"] == "sup_po_demo_2") {
                sup["contact_name"] = "Ravi";
                sup["phone"] = "+919845012345";
                sup["email"] = "ravi@deccan.in";
                sup["gstin"] = "29AAPFU0939F1ZV";
                sup["payment_terms_days"] = 45;
                // The extras go in last, so they win over the values above and can add others,
                // such as a status.
                for (auto it = extra.begin(); it != extra.end(); ++it) {
                    sup[it.key()] = it.value();
                }
            }
        }
    });
}

} // namespace

class SupplierFormDialogTest : public QObject {
    Q_OBJECT

private slots:
    void addsWithTheGstinsStateAndAKey()
    {
        PurchaseTill till({QStringLiteral("suppliers:create")});
        OpenForm f(till, std::nullopt);
        QVERIFY(f.dialog);
        // The active switch isn't offered for a new supplier, and accordingly the request below
        // carries no status.
        QVERIFY(!f.dialog->findChild<SwitchSetting*>(QStringLiteral("supplier-active")));
        // A blank name is told before anything goes.
        f.pressSave();
        POS_TRY_COMPARE(f.error(), QStringLiteral("Enter the name."));
        QCOMPARE(till.fx.backend.callCount("POST", kSupplierFormPath), 0);

        till.type(QStringLiteral("supplier-name"), QStringLiteral("Annapurna Traders"));
        till.type(QStringLiteral("supplier-phone"), QStringLiteral("080 2345 6789"));
        till.type(QStringLiteral("supplier-gstin"), QStringLiteral("27aapfu0939f1zv"));
        f.pressSave();
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        const std::optional<Json> closed = f.task.value();
        QVERIFY(closed);
        const auto sent = till.fx.backend.requestsTo("POST", kSupplierFormPath);
        QCOMPARE(sent.size(), std::size_t(1));
        QVERIFY(sent[0].header("idempotency-key"));
        const Json body = sent[0].json();
        // The GSTIN typed in small letters is sent in capitals, and its first two digits, 27, give
        // the state. The phone loses its spaces and leading 0 and gains +91, so 080 2345 6789
        // becomes +918023456789.
        QCOMPARE(body["gstin"], Json("27AAPFU0939F1ZV"));
        QCOMPARE(body["state"], Json("Maharashtra"));
        QCOMPARE(body["phone"], Json("+918023456789"));
        // Fields left blank go as null, not as empty strings. The payment terms weren't typed
        // either, but they start at 30 days.
        QVERIFY(body["email"].is_null() && body["contact_name"].is_null() && body["city"].is_null());
        QCOMPARE(body["payment_terms_days"], Json(30));
        QVERIFY(!body.contains("status"));
        // The task ends with the record as the backend stored it, so the caller learns the new id.
        QCOMPARE((*closed)["id"], till.fx.backend.snapshot().suppliers.back()["id"]);
    }

    // Save pressed twice at once adds one supplier.
    void aDoublePressAddsOnce()
    {
        PurchaseTill till({QStringLiteral("suppliers:create")});
        OpenForm f(till, std::nullopt);
        QVERIFY(f.dialog);
        till.type(QStringLiteral("supplier-name"), QStringLiteral("Annapurna Traders"));
        till.type(QStringLiteral("supplier-phone"), QStringLiteral("080 2345 6789"));
        POS_TRY_VERIFY(f.save()->isEnabled());
        // The clicks follow each other with no wait between them, so the second comes before the
        // first save has been waited for. The count is taken after the task has ended.
        QTest::mouseClick(f.save(), Qt::LeftButton);
        QTest::mouseClick(f.save(), Qt::LeftButton);
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        QCOMPARE(till.fx.backend.callCount("POST", kSupplierFormPath), 1);
    }

    // Changing loads the record, then sends it back without a key.
    void changesWhatWasLoaded()
    {
        PurchaseTill till({QStringLiteral("suppliers:update")});
        seedFullSupplier(till, Json{{"status", "inactive"}});
        OpenForm f(till, QStringLiteral("sup_po_demo_2"));
        POS_TRY_COMPARE(f.field("supplier-name")->text(), QStringLiteral("Deccan Mobiles"));
        QVERIFY(!f.dialog->findChild<QWidget*>(QStringLiteral("supplier-address")));
        auto* active = f.dialog->findChild<SwitchSetting*>(QStringLiteral("supplier-active"));
        // The switch shows the loaded status, and the save below sends it back as it was.
        QVERIFY(!active->value());
        QCOMPARE(f.field("supplier-terms")->text(), QStringLiteral("45"));
        // Typing nothing still clears the field, and the cleared email has to reach the backend as
        // null for the old one to be removed.
        till.type(QStringLiteral("supplier-email"), QString());
        f.pressSave();
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        const auto sent = till.fx.backend.requestsTo("PATCH", kOne);
        QCOMPARE(sent.size(), std::size_t(1));
        QVERIFY(!sent[0].header("idempotency-key"));
        const Json body = sent[0].json();
        QCOMPARE(body["status"], Json("inactive"));
        QCOMPARE(body["contact_name"], Json("Ravi"));
        QCOMPARE(body["phone"], Json("+919845012345"));
        QVERIFY(body["email"].is_null());
        QCOMPARE(body["payment_terms_days"], Json(45));
        // Unlike an add, a change doesn't send a state, although the loaded supplier has a GSTIN.
        QVERIFY(!body.contains("state"));
    }

    // A failed load must not turn into a save that wipes the supplier.
    void aFailedLoadSavesNothingUntilLoaded()
    {
        PurchaseTill till({QStringLiteral("suppliers:update")});
        seedFullSupplier(till);
        // Only the first read fails; the reload further down gets the seeded record.
        till.fx.backend.forceAnswer("GET", kOne, 500, Json::parse(R"({"error":{"message":"Records are down."}})"));
        OpenForm f(till, QStringLiteral("sup_po_demo_2"));
        POS_TRY_COMPARE(f.error(), QStringLiteral("Records are down."));
        // Save stays disabled while nothing is loaded, since the fields are blank and would
        // overwrite the stored values.
        QVERIFY(!f.save()->isEnabled());
        auto* reload = f.dialog->findChild<QAbstractButton*>(QStringLiteral("supplier-reload"));
        QVERIFY(reload && reload->isVisible());
        QTest::mouseClick(reload, Qt::LeftButton);
        POS_TRY_COMPARE(f.field("supplier-phone")->text(), QStringLiteral("+919845012345"));
        QVERIFY(f.error().isEmpty());
        QVERIFY(!reload->isVisible());
        f.pressSave();
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        const Json body = till.fx.backend.requestsTo("PATCH", kOne).at(0).json();
        // Neither field was touched in the form, so these values can only have come from the
        // reload.
        QCOMPARE(body["email"], Json("ravi@deccan.in"));
        QCOMPARE(body["payment_terms_days"], Json(45));
    }

    void anUnknownStatusGoesBackUnchanged()
    {
        PurchaseTill till({QStringLiteral("suppliers:update")});
        // The switch knows only active and inactive. A third status has to survive a save in which
        // the user didn't touch the switch.
        seedFullSupplier(till, Json{{"status", "blocked"}});
        OpenForm f(till, QStringLiteral("sup_po_demo_2"));
        POS_TRY_VERIFY(f.dialog->isLoaded());
        f.pressSave();
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        QCOMPARE(till.fx.backend.requestsTo("PATCH", kOne).at(0).json()["status"], Json("blocked"));
    }

    // The backend may have added it: the form locks and the retry repeats
    // key and body, so one supplier is added.
    void anUnknownOutcomeRepeatsTheSameAdd()
    {
        PurchaseTill till({QStringLiteral("suppliers:create")});
        till.fx.backend.loseAnswers("POST", kSupplierFormPath);
        OpenForm f(till, std::nullopt);
        till.type(QStringLiteral("supplier-name"), QStringLiteral("Annapurna Traders"));
        f.pressSave();
        POS_TRY_COMPARE(f.error(), QStringLiteral("The office may already have this. Press Add supplier again: it is sent with the same reference and cannot be recorded twice."));
        // Waiting until the form is idle matters for the next check: a field that is disabled only
        // during the request would pass it too.
        POS_TRY_VERIFY(!f.dialog->isBusy());
        QVERIFY(!f.field("supplier-name")->isEnabled());
        f.pressSave();
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        QVERIFY(f.task.value());
        const auto sent = till.fx.backend.requestsTo("POST", kSupplierFormPath);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
        QCOMPARE(sent[0].body, sent[1].body);
        // Three demo suppliers and the new one make four. Two requests arrived, but the shared key
        // let the backend see them as one add.
        QCOMPARE(till.fx.backend.snapshot().suppliers.size(), std::size_t(4));
    }

    void aRefusalMakesANewKey()
    {
        PurchaseTill till({QStringLiteral("suppliers:create")});
        // A 422 is a definite no, so nothing was recorded. The form stays open for editing, unlike
        // after a lost answer, and the corrected body counts as a new request with its own key.
        till.fx.backend.forceAnswer("POST", kSupplierFormPath, 422, Json::parse(R"({"error":{"message":"Name taken."}})"));
        OpenForm f(till, std::nullopt);
        till.type(QStringLiteral("supplier-name"), QStringLiteral("Deccan Mobiles"));
        f.pressSave();
        POS_TRY_COMPARE(f.error(), QStringLiteral("Name taken."));
        QVERIFY(f.field("supplier-name")->isEnabled());
        till.type(QStringLiteral("supplier-name"), QStringLiteral("Deccan Mobiles 2"));
        f.pressSave();
        QVERIFY(f.task.wait(pos::test::kWaitMs));
        const auto sent = till.fx.backend.requestsTo("POST", kSupplierFormPath);
        QCOMPARE(sent.size(), std::size_t(2));
        QVERIFY(sent[0].header("idempotency-key") != sent[1].header("idempotency-key"));
        QCOMPARE(sent[1].json()["name"], Json("Deccan Mobiles 2"));
    }
};

POS_TEST_MAIN(SupplierFormDialogTest)
#include "supplier_form_dialog_test.moc"
