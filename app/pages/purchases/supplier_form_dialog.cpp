/*
 * One form serves both adding and changing a supplier, and whether an id was given decides the
 * request, the labels and which fields exist. When adding, the form can be used at once. When
 * changing, load() hides the form and reads the record on the runner, then loadedWith() fills it
 * or loadFailed() offers another try. refresh() turns those states into enabled buttons and has to
 * run after each change of them. On the primary button, fields() takes a snapshot that save()
 * checks and sends.
 */
#include "pages/purchases/supplier_form_dialog.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_kit.h"
#include "features/gate/backend_provider.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"
#include "widgets/form/state_dropdown.h"
#include "widgets/seams/action_runner.h"
#include "widgets/settings/switch_setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kSupplierFormWidth = 520;

// The hints only steer on-screen keyboards. They reject nothing, so letters can still reach a
// field marked for digits and the text has to be checked when saving.
QLineEdit* supplierLine(const QString& name, Qt::InputMethodHints hints = Qt::ImhNone)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setInputMethodHints(hints);
    return edit;
}

// Two fields side by side, 10 pixels apart; a fixed width keeps its size.
QWidget* supplierPair(QWidget* left, QWidget* right, int rightWidth = 0)
{
    auto* row = new QWidget;
    auto* line = bareRow(row, 10);
    line->addWidget(left, 1);
    // Zero means that both fields share the width equally. With 150, as for the payment days, the
    // right one stays at 150 and the left one takes the rest.
    if (rightWidth > 0) {
        right->setFixedWidth(rightWidth);
        line->addWidget(right);
    } else {
        line->addWidget(right, 1);
    }
    return row;
}

// The id is taken by value because a coroutine goes on after its caller has returned, and a
// reference could dangle by then. The container is only pointed to and must outlive the read.
QCoro::Task<SupplierFormFields> readSupplierRecord(ProviderContainer* container, QString id)
{
    const std::shared_ptr<BackendApi> api = container->read(backendProvider);
    QCoro::Task<Json> reading = api->supplierDetail(std::move(id));
    const Json record = co_await std::move(reading);
    SupplierFormFields fields = supplierform::loaded(record);
    co_return fields;
}

} // namespace

// The base class is initialised before the members, so supplierId is still intact for its
// arguments and is moved into m_supplierId only afterwards. An id of 12 gives PATCH on
// /suppliers/12, and no id gives POST on /suppliers.
SupplierFormDialog::SupplierFormDialog(ProviderContainer& container, std::optional<QString> supplierId, QWidget* parent) :
    // A change goes unkeyed: its send only tells it apart from an add.
    OfficeWriteDialog(container,
        supplierId ? KeyedBoSend("PATCH", QStringLiteral("/suppliers/") + BackendApi::pathSegment(*supplierId)).asChange()
                   : KeyedBoSend("POST", QStringLiteral("/suppliers")),
        supplierId ? QStringLiteral("Change supplier") : QStringLiteral("Add supplier"), QString(),
        supplierId ? QStringLiteral("Save") : QStringLiteral("Add supplier"), parent),
    m_container(container),
    m_supplierId(std::move(supplierId))
{
    setObjectName(QStringLiteral("supplierFormDialog"));
    primaryButton()->setObjectName(QStringLiteral("save-supplier"));
    primaryButton()->setBusyLabel(QStringLiteral("Saving…"));

    m_loadingBar = new QProgressBar;
    m_loadingBar->setObjectName(QStringLiteral("supplierFormLoading"));
    // An equal minimum and maximum of 0 makes Qt show a moving busy bar, as the progress of the
    // read is not known.
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedSize(160, 4);
    auto* loadingBox = m_loadingBox = new QWidget;
    loadingBox->setObjectName(QStringLiteral("supplierFormLoadingBox"));
    loadingBox->setFixedHeight(80);
    auto* loadingColumn = new QVBoxLayout(loadingBox);
    loadingColumn->addWidget(m_loadingBar, 0, Qt::AlignCenter);
    addContent(loadingBox);
    loadingBox->hide();

    m_form = new QWidget;
    auto* column = bareColumn(m_form, 10);
    m_name = supplierLine(QStringLiteral("supplier-name"));
    column->addWidget(new FormField(labelled(QStringLiteral("Name")), m_name));
    m_contact = supplierLine(QStringLiteral("supplier-contact"));
    m_phone = supplierLine(QStringLiteral("supplier-phone"), Qt::ImhDialableCharactersOnly);
    column->addWidget(supplierPair(new FormField(labelled(QStringLiteral("Contact person")), m_contact),
        new FormField(labelled(QStringLiteral("Phone")), m_phone)));
    m_email = supplierLine(QStringLiteral("supplier-email"), Qt::ImhEmailCharactersOnly);
    column->addWidget(new FormField(labelled(QStringLiteral("Email")), m_email));
    m_gstin = supplierLine(QStringLiteral("supplier-gstin"));
    m_terms = supplierLine(QStringLiteral("supplier-terms"), Qt::ImhDigitsOnly);
    // The starting value for a new supplier. When changing one, loadedWith() replaces it with the
    // loaded terms.
    m_terms->setText(QStringLiteral("30"));
    column->addWidget(supplierPair(new FormField(labelled(QStringLiteral("GSTIN")), m_gstin),
        new FormField(labelled(QStringLiteral("Pay within (days)")), m_terms), 150));
    // The address, city and state inputs exist only when adding, and the active switch and reload
    // button only when changing. The pointers of the other mode stay null, so shared code such as
    // fields() must test them first.
    if (!editing()) {
        m_address = supplierLine(QStringLiteral("supplier-address"));
        column->addWidget(new FormField(labelled(QStringLiteral("Address")), m_address));
        m_city = supplierLine(QStringLiteral("supplier-city"));
        // The chosen state stays empty until this callback runs, which keeps "nothing picked"
        // apart from a picked value.
        m_state = new StateDropdown(
            std::nullopt, [this](const QString& state) { m_chosenState = state; }, QString(), QStringLiteral("State"));
        m_state->setObjectName(QStringLiteral("supplier-state"));
        column->addWidget(supplierPair(new FormField(labelled(QStringLiteral("City")), m_city), m_state));
        connect(m_gstin, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_state->setGstin(text);
            fitToRoom();
        });
    } else {
        m_active = new SwitchSetting(QStringLiteral("Active"), QString(), true, [this](bool) {
            // Moving the switch decides the status, whatever was loaded.
            m_keptStatus.reset();
        });
        m_active->setObjectName(QStringLiteral("supplier-active"));
        column->addWidget(m_active);
    }
    auto* note = new QLabel(
        QStringLiteral("Suppliers belong to the whole business: your role must be held for all branches to add or change one."));
    note->setObjectName(QStringLiteral("supplierFormNote"));
    note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(note);
    column->addWidget(note);
    if (editing()) {
        m_reload = new QToolButton;
        m_reload->setObjectName(QStringLiteral("supplier-reload"));
        m_reload->setText(QStringLiteral("Load again"));
        m_reload->setProperty("role", "textButton");
        m_reload->hide();
        connect(m_reload, &QToolButton::clicked, this, [this] { load(); });
        column->addWidget(m_reload, 0, Qt::AlignLeft);
    }
    addContent(m_form);
    setContentWidth(kSupplierFormWidth);

    connect(runner(), &ActionRunner::busyChanged, this, [this] { refresh(); });
    // The work holds a guarded pointer to the dialog and not a bare one. The fields are read when
    // the work starts, so they carry what is in the form at that moment and not what it held here.
    setPrimaryWork([self = QPointer<SupplierFormDialog>(this)](
                       KeyedBoSend send) { return save(self, &self->m_container, self->m_supplierId, send, self->fields()); });
    // Has to come after all widgets and the busy connection exist, since load() hides, shows and
    // refreshes them.
    if (editing()) {
        load();
    }
    refresh();
}

// Only for changing: it dereferences the id and the reload button, and both are absent when
// adding. It also serves the reload button, so it first clears the error and the button left by a
// failed try.
void SupplierFormDialog::load()
{
    m_loading = true;
    setError(QString());
    m_reload->hide();
    m_form->hide();
    m_loadingBox->show();
    refresh();
    // The id is copied into the work so that the read does not depend on the dialog's member.
    // Exactly one state change should follow, through loadedWith() or loadFailed().
    runner()->start([container = &m_container, id = *m_supplierId] { return boWorded(readSupplierRecord(container, id)); },
        [this](const SupplierFormFields& f) { loadedWith(f); }, [this](const UserError& e) { loadFailed(e.message); });
}

void SupplierFormDialog::loadedWith(const SupplierFormFields& f)
{
    m_name->setText(f.name);
    m_contact->setText(f.contact);
    m_phone->setText(f.phone);
    m_email->setText(f.email);
    m_gstin->setText(f.gstin);
    m_terms->setText(f.terms);
    m_active->setValue(f.active);
    m_keptStatus = f.keptStatus; // after setValue, which may report a move
    m_loading = false;
    // Unlocks the primary button through refresh(), so it is set only after each field holds the
    // loaded value.
    m_loaded = true;
    m_loadingBox->hide();
    m_form->show();
    refresh();
    fitToRoom();
}

// m_loaded is left false, so the form comes back with its unfilled fields but cannot be saved.
// "Load again" is the way on from here.
void SupplierFormDialog::loadFailed(const QString& message)
{
    m_loading = false;
    m_loadingBox->hide();
    m_form->show();
    // Saving now would wipe what the server holds: only a loaded record saves.
    m_reload->show();
    setError(message);
    refresh();
    fitToRoom();
}

SupplierFormFields SupplierFormDialog::fields() const
{
    SupplierFormFields f;
    f.name = m_name->text();
    f.contact = m_contact->text();
    f.phone = m_phone->text();
    f.email = m_email->text();
    f.gstin = m_gstin->text();
    f.terms = m_terms->text();
    // Address, city and state are created together, so one test covers all three. When changing,
    // they keep the defaults of the struct.
    if (m_address) {
        f.address = m_address->text();
        f.city = m_city->text();
        f.chosenState = m_chosenState;
    }
    if (m_active) {
        f.active = m_active->value();
        // Holds the loaded status only while the switch has not been moved since loading.
        f.keptStatus = m_keptStatus;
    }
    return f;
}

void SupplierFormDialog::refresh()
{
    const bool busy = isBusy();
    // Adding needs just an idle form. Changing also needs a loaded record: after a failed read
    // nothing is busy or loading, yet m_loaded is false and the button stays off.
    primaryButton()->setEnabled(!busy && !m_loading && (!editing() || m_loaded));
    cancelButton()->setEnabled(!busy);
}

// Static, with its data passed by value, so that nothing after a suspension reads the dialog's
// members. The problem check and the request body come from the same snapshot, so typing during
// the send cannot make them differ.
QCoro::Task<void> SupplierFormDialog::save(QPointer<SupplierFormDialog> self, ProviderContainer* container,
    std::optional<QString> supplierId, KeyedBoSend send, SupplierFormFields fields)
{
    QCoro::Task<void> keeping = keepBooked(self.data(),
        send.bookForm(
            *container, supplierform::problem(fields), supplierform::body(fields, supplierId.has_value()), boFallback()));
    co_await std::move(keeping);
}

QCoro::Task<std::optional<Json>> SupplierFormDialog::open(
    QWidget* context, ProviderContainer& container, std::optional<QString> supplierId)
{
    return awaitOutcome(new SupplierFormDialog(container, std::move(supplierId), context));
}

} // namespace pos
