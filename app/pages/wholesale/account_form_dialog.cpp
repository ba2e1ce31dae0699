/*
 * The dialog fills an AccountForm from the given account, or from nothing for a new one, and its
 * fields write each change straight back into m_form. Pressing the primary button copies that form
 * into save(), which checks it, builds the request body and books the send. The price list picker
 * is the one part built more than once: first with normal prices alone, then again when the local
 * lists are in.
 */
#include "pages/wholesale/account_form_dialog.h"

#include "core/api/backend_api.h"
#include "core/api/change_key.h"
#include "core/providers/provider_container.h"
#include "features/backoffice/back_office_kit.h"
#include "features/wholesale/wholesale_providers.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/option_picker.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"
#include "widgets/form/state_dropdown.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pos {

namespace {

constexpr int kAccountFormWidth = 540;

// With rightWidth 0 both widgets stretch alike and share the row. Above 0 the right one is fixed
// at that width and the left takes the rest, as with 140 for the credit days. Top alignment keeps
// the two level when their heights differ.
QWidget* accountFormPair(QWidget* left, QWidget* right, int rightWidth = 0)
{
    auto* row = new QWidget;
    auto* line = bareRow(row, 12);
    line->addWidget(left, 1, Qt::AlignTop);
    if (rightWidth > 0) {
        right->setFixedWidth(rightWidth);
        line->addWidget(right, 0, Qt::AlignTop);
    } else {
        line->addWidget(right, 1, Qt::AlignTop);
    }
    return row;
}

} // namespace

// The base class is initialised first, so it reads account for the method, path, title and button
// label before m_account moves it away. m_form is then made from m_account, not from the emptied
// parameter, so m_account must stay declared before m_form. An existing account is changed with
// PATCH at its own id, and a new one is sent with POST to the collection.
AccountFormDialog::AccountFormDialog(ProviderContainer& container, std::optional<Json> account, QWidget* parent) :
    OfficeWriteDialog(container,
        account
            ? KeyedBoSend("PATCH", QStringLiteral("/customer-accounts/") + BackendApi::pathSegment(BackOfficeRow::idOf(*account)))
                  .asChange()
            : KeyedBoSend("POST", QStringLiteral("/customer-accounts")),
        wholesale::accountFormTitle(account), QString(),
        account ? QStringLiteral("Save") : QStringLiteral("Add business customer"), parent),
    m_container(container),
    m_account(std::move(account)),
    m_form(wholesale::accountFormOf(m_account))
{
    setObjectName(QStringLiteral("accountForm"));
    primaryButton()->setObjectName(QStringLiteral("save-account"));
    primaryButton()->setBusyLabel(QStringLiteral("Saving…"));
    using F = wholesale::AccountForm;

    // Name and phone are asked for only when adding. When editing there are no fields for them, so
    // m_form keeps what accountFormOf() gave it.
    if (!m_form.editing) {
        auto* phone = textField(QStringLiteral("acc-phone"), m_form.phone, &F::phone);
        phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        addContent(accountFormPair(new FormField(labelled(QStringLiteral("Customer name")),
                                       textField(QStringLiteral("acc-name"), m_form.customerName, &F::customerName)),
            new FormField(labelled(QStringLiteral("Phone")), phone)));
    }
    addContent(new FormField(labelled(QStringLiteral("Legal name (on invoices)")),
        textField(QStringLiteral("acc-legal"), m_form.legalName, &F::legalName)));

    QLineEdit* gstin = textField(QStringLiteral("acc-gstin"), m_form.gstin, &F::gstin);
    // The callback reaches the dropdown through m_state, which is set only after the constructor
    // call returns, so it must not run during construction. It stores the choice and then sets it
    // as the shown value.
    m_state = new StateDropdown(
        m_form.billingState,
        [this](const QString& state) {
            m_form.billingState = state;
            m_state->setValue(state);
        },
        m_form.gstin, QStringLiteral("Billing state"));
    // The signal reports later edits only, which is why the starting GSTIN is also passed to the
    // dropdown's constructor above.
    connect(gstin, &QLineEdit::textChanged, m_state, &StateDropdown::setGstin);
    addContent(accountFormPair(new FormField(labelled(QStringLiteral("GSTIN (blank if unregistered)")), gstin), m_state));

    QLineEdit* limit = textField(QStringLiteral("acc-limit"), m_form.limit, &F::limit);
    limit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit* days = textField(QStringLiteral("acc-days"), m_form.days, &F::days);
    days->setInputMethodHints(Qt::ImhDigitsOnly);
    addContent(accountFormPair(
        new FormField(labelled(QStringLiteral("Credit limit (blank: pays at billing)"), {}, QStringLiteral("₹ ")), limit),
        new FormField(labelled(QStringLiteral("Credit days")), days), 140));

    auto* priceListHolder = new QWidget;
    m_priceListBox = bareRow(priceListHolder);
    addContent(new FormField(labelled(QStringLiteral("Price list")), priceListHolder));
    // Puts a picker in the field at once, so that it is not empty while the lists are being read.
    showPriceLists({});

    if (m_form.editing) {
        const std::vector<OptionPicker<QString>::Option> statuses{{QStringLiteral("active"), QStringLiteral("Active")},
            {QStringLiteral("on_hold"), QStringLiteral("On hold (no more credit)")},
            {QStringLiteral("inactive"), QStringLiteral("Inactive")}};
        auto* status = new OptionPicker<QString>(statuses, m_form.status, {});
        status->setObjectName(QStringLiteral("acc-status"));
        // The lambda holds its own copy of statuses, because the local vector is gone when the
        // constructor ends. An index outside the options leaves the form as it was.
        status->setOnChosen([this, status, statuses](int index) {
            if (index >= 0 && index < int(statuses.size())) {
                m_form.status = statuses[index].first;
                status->setValue(m_form.status);
            }
        });
        addContent(new FormField(labelled(QStringLiteral("Status")), status));
    }

    auto* note = new QLabel(QStringLiteral(
        "Business customers belong to the whole business: your role must be held for all branches to add or change one."));
    note->setObjectName(QStringLiteral("accountFormNote"));
    note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(note);
    addContent(note);
    setContentWidth(kAccountFormWidth);

    // The local price lists, read once for the picker.
    bindState(this, container, localPriceListsProvider, [this](const AsyncState<QList<PriceListRow>>& s) {
        // A state without a value, such as loading or a failed read, leaves the present picker in
        // place.
        if (s.value) {
            showPriceLists(*s.value);
        }
    });

    // m_form is copied at each run, so a second try after a correction sends the corrected fields.
    setPrimaryWork([self = QPointer<AccountFormDialog>(this)](
                       KeyedBoSend send) { return save(self, &self->m_container, self->m_form, send); });
}

QLineEdit* AccountFormDialog::textField(const QString& name, const QString& text, QString wholesale::AccountForm::*member)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    // Connected after the text is set, so the starting text does not come back as a change.
    // textChanged also reports text set by code, which keeps m_form in step with what the field
    // shows.
    connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& t) { m_form.*member = t; });
    return edit;
}

// Rebuilds the picker with "Normal prices", stored as no id, ahead of the given lists. If the
// form's id is among them, or there is none, the picker shows it as usual. If the form holds "L7"
// and only "L1" and "L2" are given, known stays false: the shown text is blanked, but m_form still
// holds "L7" and saving sends the form with it.
void AccountFormDialog::showPriceLists(const QList<PriceListRow>& lists)
{
    std::vector<OptionPicker<std::optional<QString>>::Option> options{{std::nullopt, QStringLiteral("Normal prices")}};
    bool known = !m_form.priceListId;
    for (const PriceListRow& list : lists) {
        options.emplace_back(list.id, list.name);
        known = known || list.id == m_form.priceListId;
    }
    auto* picker = new OptionPicker<std::optional<QString>>(options, m_form.priceListId, {});
    picker->setObjectName(QStringLiteral("acc-price-list"));
    picker->setOnChosen([this, picker, options](int index) {
        if (index >= 0 && index < int(options.size())) {
            m_form.priceListId = options[index].first;
            picker->setValue(m_form.priceListId);
        }
    });
    if (!known) {
        picker->setShownText(QString()); // kept as it is unless another is chosen
    }
    // Null on the first call, where delete does nothing. Later it destroys the earlier picker,
    // which also takes it out of the layout, so the box holds one picker at a time.
    delete m_priceList;
    m_priceList = picker;
    m_priceListBox->addWidget(picker);
}

// Static, with the form and the send taken by value: a coroutine keeps its parameters in its own
// frame, so typing during the save does not alter what is sent. The dialog is held by a QPointer,
// which turns null if it is destroyed.
QCoro::Task<void> AccountFormDialog::save(
    QPointer<AccountFormDialog> self, ProviderContainer* container, wholesale::AccountForm form, KeyedBoSend send)
{
    QCoro::Task<void> keeping = keepBooked(
        self.data(), send.bookForm(*container, wholesale::accountFormProblem(form), wholesale::accountBody(form), boFallback()));
    co_await std::move(keeping);
}

QCoro::Task<std::optional<Json>> AccountFormDialog::open(
    QWidget* context, ProviderContainer& container, std::optional<Json> account)
{
    return awaitOutcome(new AccountFormDialog(container, std::move(account), context));
}

} // namespace pos
