/*
 * Builds the order form and sends it as a keyed POST to /purchases. The supplier part sits in one
 * slot that holds first a disabled placeholder, then either the picker or the load's error. The
 * lines editor works on the dialog's own list, and draft() gathers that list and the fields when
 * the primary button's work starts. open() waits for the outcome and has purchases read again if
 * there was one.
 */
#include "pages/purchases/create_purchase_dialog.h"

#include "features/backoffice/back_office_kit.h"
#include "features/purchases/purchases_providers.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/dropdown.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_error.h"
#include "widgets/form/form_field.h"
#include "widgets/form/money_field.h"
#include "widgets/form/product_lines_editor.h"
#include "widgets/seams/action_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

CreatePurchaseDialog::CreatePurchaseDialog(
    ProviderContainer& container, QWidget* parent, const std::optional<QList<SupplierChoice>>& suppliers) :
    OfficeWriteDialog(container, KeyedBoSend("POST", QStringLiteral("/purchases")), QStringLiteral("New purchase order"),
        QString(), QStringLiteral("Create purchase order"), parent),
    m_container(container),
    m_loader(new ActionRunner(this))
{
    setObjectName(QStringLiteral("createPurchaseDialog"));
    setContentWidth(640);
    primaryButton()->setObjectName(QStringLiteral("save-po"));

    // The holder keeps the supplier's place at the top of the form: what the load brings later
    // goes into this slot, not below the lines and the notes.
    auto* supplierHolder = new QWidget;
    m_supplierSlot = bareColumn(supplierHolder);
    addContent(supplierHolder);

    ProductLinesEditor::Params lines;
    // The editor gets a pointer to m_lines, the same list draft() reads when the order is sent.
    lines.lines = &m_lines;
    lines.priceLabel = QStringLiteral("Cost");
    // A picked line makes the form taller.
    // Queued: the rows the editor replaced are gone by then.
    lines.onChanged = [this] {
        // With `this` as its context the queued call is dropped if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { fitToRoom(); }, Qt::QueuedConnection);
    };
    if (suppliers) {
        // With the suppliers given, the editor gets an empty product list in place of the
        // container.
        m_editor = new ProductLinesEditor(QList<Product>{}, lines);
    } else {
        m_editor = new ProductLinesEditor(container, lines);
    }
    m_editor->setObjectName(QStringLiteral("po-lines"));
    addContent(m_editor);

    auto* costs = new QWidget;
    auto* costRow = bareRow(costs, 12);
    m_freight = new MoneyField;
    m_freight->setObjectName(QStringLiteral("po-freight"));
    m_freight->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("po-notes"));
    costRow->addWidget(new FormField(labelled(QStringLiteral("Freight / duty")), m_freight), 1);
    costRow->addWidget(new FormField(labelled(QStringLiteral("Notes (optional)")), m_notes), 2);
    addContent(costs);

    auto* note = new QLabel(QStringLiteral("It is saved as a draft; someone allowed to approve purchase orders (not you) "
                                           "approves it before goods are received."));
    note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(note);
    addContent(note);

    connect(runner(), &ActionRunner::busyChanged, this, [this](bool busy) {
        // The idle text repeats the one handed to the base class, so the two must change together.
        primaryButton()->setLabel(busy ? QStringLiteral("Saving…") : QStringLiteral("Create purchase order"));
    });
    // Holds no widget: the request runs on if the dialog goes.
    setPrimaryWork([self = QPointer<CreatePurchaseDialog>(this)](
                       KeyedBoSend send) { return book(self, &self->m_container, send, newPurchasePlan(self->draft())); });

    if (suppliers) {
        showSuppliers(*suppliers);
    } else {
        // Stands in until the load ends, under the same object name as the real picker.
        auto* loading = new Dropdown(Dropdown::Look::field);
        loading->setObjectName(QStringLiteral("po-supplier"));
        loading->setEnabled(false);
        m_supplierPart = new FormField(labelled(QStringLiteral("Loading suppliers…")), loading);
        m_supplierSlot->addWidget(m_supplierPart);
        fitToRoom();
        // Asked once, when the dialog is made.
        m_loader->start([container = &m_container] { return boWorded(loadActiveSuppliers(*container)); },
            [this](const QList<SupplierChoice>& found) { showSuppliers(found); },
            [this](const UserError& error) { showSupplierFailure(error.message); });
    }
}

// Puts the picker in the slot with nothing chosen: m_supplier stays unset until chooseSupplier()
// runs. The labels keep the order of m_suppliers, so an index from the picker also finds the
// supplier's id.
void CreatePurchaseDialog::showSuppliers(const QList<SupplierChoice>& suppliers)
{
    m_suppliers = suppliers;
    // Null when the suppliers came with the constructor, and deleting null does nothing. Deleting
    // the placeholder also takes it out of the slot's layout.
    delete m_supplierPart;
    m_supplierPicker = new Dropdown(Dropdown::Look::field);
    m_supplierPicker->setObjectName(QStringLiteral("po-supplier"));
    QStringList labels;
    for (const SupplierChoice& s : suppliers) {
        labels << s.second;
    }
    m_supplierPicker->setEntries(labels);
    m_supplierPicker->setOnChosen([self = QPointer<CreatePurchaseDialog>(this)](int index) {
        if (self) {
            self->chooseSupplier(index);
        }
    });
    m_supplierPart = new FormField(labelled(QStringLiteral("Supplier")), m_supplierPicker);
    m_supplierSlot->addWidget(m_supplierPart);
    fitToRoom();
}

// Leaves m_supplierPicker null, so chooseSupplier() does nothing after a failed load and the draft
// goes out without a supplier id.
void CreatePurchaseDialog::showSupplierFailure(const QString& message)
{
    delete m_supplierPart;
    auto* error = new FormError(QStringLiteral("po-supplier-error"), nullptr);
    error->setGap(0);
    error->setMessage(message);
    m_supplierPart = error;
    m_supplierSlot->addWidget(m_supplierPart);
    fitToRoom();
}

void CreatePurchaseDialog::chooseSupplier(int index)
{
    // With three suppliers 0 to 2 pass, while -1 or 3 leaves the earlier choice as it was.
    if (index < 0 || index >= m_suppliers.size() || !m_supplierPicker) {
        return;
    }
    m_supplier = m_suppliers[index].first;
    m_supplierPicker->setShownText(m_suppliers[index].second);
}

// Checks nothing: an unset supplier, an empty list of lines and the freight as typed all pass
// through. newPurchasePlan() makes either the body or the error from them.
NewPurchaseDraft CreatePurchaseDialog::draft() const
{
    NewPurchaseDraft d;
    d.supplierId = m_supplier;
    for (const EditableLine& line : m_lines) {
        d.lines.append({line.product, line.qty, line.price});
    }
    d.freight = m_freight->text();
    d.notes = m_notes->text();
    return d;
}

QCoro::Task<void> CreatePurchaseDialog::book(
    QPointer<CreatePurchaseDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan)
{
    // The container comes as its own pointer and the plan by value, so the request itself reads
    // nothing from the dialog.
    QCoro::Task<void> keeping
        = keepBooked(self.data(), send.bookForm(*container, plan.error, std::move(plan.body), boFallback()));
    co_await std::move(keeping);
}

QCoro::Task<std::optional<Json>> CreatePurchaseDialog::open(QWidget* context, ProviderContainer& container)
{
    QCoro::Task<std::optional<Json>> closing = awaitOutcome(new CreatePurchaseDialog(container, context));
    std::optional<Json> result = co_await std::move(closing);
    if (result) {
        // No order id is named here, as the order is new.
        readPurchasesAgain(container, std::nullopt);
    }
    co_return result;
}

} // namespace pos
