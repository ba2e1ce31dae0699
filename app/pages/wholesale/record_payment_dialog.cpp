/*
 * Collects a payment on one account and posts it to that account's receipts path. The constructor
 * fills in what is owed, and each change of the amount or the method runs refresh(), which rewords
 * the note, the button and the reference label. The primary button runs save(), which sends the
 * values the fields held when it was pressed and marks the dialog booked with the answer. open()
 * hands that outcome to whoever awaits it.
 */
#include "pages/wholesale/record_payment_dialog.h"

#include "core/api/backend_api.h"
#include "core/api/change_key.h"
#include "features/backoffice/back_office_kit.h"
#include "pages/wholesale/wholesale_rules.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"
#include "widgets/form/method_dropdown.h"
#include "widgets/seams/action_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pos {

namespace {

constexpr int kPaymentDialogWidth = 460;
constexpr int kPaymentReferenceLength = 64;

} // namespace

// The order of initialisers matters. The base class reads the id and the name from the parameter
// before it is moved into m_account, and m_owed reads m_account, so it must stay declared after
// it.
RecordPaymentDialog::RecordPaymentDialog(ProviderContainer& container, Json account, QWidget* parent) :
    OfficeWriteDialog(container,
        KeyedBoSend("POST",
            QStringLiteral("/customer-accounts/") + BackendApi::pathSegment(BackOfficeRow::idOf(account))
                + QStringLiteral("/receipts")),
        QStringLiteral("Payment from ") + wholesale::textOf(account, "legal_name"), QString(), QString(), parent),
    m_container(container),
    m_account(std::move(account)),
    m_owed(wholesale::owedOf(m_account))
{
    setObjectName(QStringLiteral("recordPayment"));
    primaryButton()->setObjectName(QStringLiteral("save-receipt"));
    primaryButton()->setBusyLabel(QStringLiteral("Saving…"));

    auto* owed = new QLabel(QStringLiteral("They owe ") + Fmt::minor(m_owed) + QStringLiteral("."));
    owed->setObjectName(QStringLiteral("receiptOwed"));
    AppTextStyles::body().withSize(14).applyTo(owed);
    addContent(owed);

    // With nothing owed the text is empty, so the field starts blank rather than at 0.00.
    m_amount = new QLineEdit(wholesale::owedText(m_owed));
    m_amount->setObjectName(QStringLiteral("receipt-amount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addContent(new FormField(labelled(QStringLiteral("Amount received"), {}, QStringLiteral("₹ ")), m_amount));
    // Connected after the first text is set: refresh() also touches the note and the reference
    // field, which do not exist yet at this point.
    connect(m_amount, &QLineEdit::textChanged, this, [this] { refresh(); });

    std::vector<MethodDropdown::Option> methods;
    for (const wholesale::PaymentMethodOption& m : wholesale::paymentMethods()) {
        methods.emplace_back(m.code, m.label);
    }
    m_methods = new MethodDropdown(m_method, std::move(methods), [this](const QString& code) {
        // The method is stored before refresh(), which derives the reference label from it.
        m_method = code;
        m_methods->setValue(code);
        refresh();
    });
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("receipt-reference"));
    m_reference->setMaxLength(kPaymentReferenceLength);
    m_referenceField = new FormField(labelled(wholesale::referenceLabel(m_method)), m_reference);
    auto* row = new QWidget;
    auto* line = bareRow(row, 12);
    line->addWidget(m_methods, 1, Qt::AlignBottom);
    line->addWidget(m_referenceField, 1, Qt::AlignBottom);
    addContent(row);

    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("receiptNote"));
    m_note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(m_note);
    addContent(m_note);
    setContentWidth(kPaymentDialogWidth);

    // The fields are read at the press and passed by value, so typing during the request cannot
    // change what is sent.
    setPrimaryWork([self = QPointer<RecordPaymentDialog>(this)](KeyedBoSend send) {
        return save(self, &self->m_container, send, self->m_amount->text(), self->m_method, self->m_reference->text());
    });
    refresh();
}

void RecordPaymentDialog::refresh()
{
    const QString amount = m_amount->text();
    m_note->setText(wholesale::paymentNote(amount, m_owed));
    primaryButton()->setLabel(wholesale::recordLabel(amount));
    // The label is looked up by its object name inside the field; if none is found, the old
    // wording stays.
    if (auto* label = m_referenceField->findChild<QLabel*>(QStringLiteral("formFieldLabel"))) {
        label->setText(wholesale::referenceLabel(m_method));
    }
}

// A static coroutine that takes copies, because the dialog may be destroyed while the answer is
// awaited. After the wait, the dialog may be touched only once self has been tested.
QCoro::Task<void> RecordPaymentDialog::save(QPointer<RecordPaymentDialog> self, ProviderContainer* container,
    KeyedBoSend send, QString amount, QString method, QString reference)
{
    // The check and the body are made from the same three values. The body alone would not show a
    // bad amount, since unreadable text becomes 0 there.
    QCoro::Task<Json> sending = send.bookForm(*container, wholesale::paymentProblem(amount, method, reference),
        wholesale::paymentBody(amount, method, reference), boFallback());
    const Json answer = co_await std::move(sending);
    if (self) {
        // Booked even when the answer could not be read; null stays for a
        // dialog closed with the outcome unknown.
        self->setBooked(answer.is_object() ? answer : Json::object());
    }
}

QCoro::Task<std::optional<Json>> RecordPaymentDialog::open(QWidget* context, ProviderContainer& container, Json account)
{
    return awaitOutcome(new RecordPaymentDialog(container, std::move(account), context));
}

} // namespace pos
