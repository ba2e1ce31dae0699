/*
 * Asks for a typed reason in an AppDialog and gives it back trimmed, or nothing when the dialog is
 * not accepted. reasonGiven decides both whether the primary is on and what is returned, so the
 * two cannot disagree. askReasonDialog builds the dialog, and askReason opens it and waits for the
 * answer.
 */
#include "widgets/dialogs/ask_reason.h"

#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"

#include <QLineEdit>

namespace pos {

namespace {

constexpr int kMaxReason = 300;

} // namespace

// " late " gives "late"; spaces alone count as no reason.
std::optional<QString> reasonGiven(const QString& typed)
{
    const QString reason = typed.trimmed();
    if (reason.isEmpty()) {
        return std::nullopt;
    }
    return reason;
}

AppDialog* askReasonDialog(const QString& title, QWidget* context)
{
    auto* dialog = new AppDialog(title, QString(), QStringLiteral("Cancel order"), context);
    dialog->setObjectName(QStringLiteral("askReason"));
    dialog->setCancelLabel(QStringLiteral("Back"));

    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("askReasonField"));
    edit->setMaxLength(kMaxReason);
    auto* field = new FormField(labelled(QStringLiteral("Reason")), edit);
    dialog->addContent(field);

    BusyButton* primary = dialog->primaryButton();
    // The field starts empty and textChanged has not fired yet, so the primary is turned off by
    // hand.
    primary->setEnabled(false);
    QObject::connect(edit, &QLineEdit::textChanged, primary,
        [primary](const QString& text) { primary->setEnabled(reasonGiven(text).has_value()); });
    // Return in the field is the primary only when it is on.
    QObject::connect(edit, &QLineEdit::returnPressed, primary, [primary] {
        if (primary->isEnabled()) {
            primary->click();
        }
    });
    edit->setFocus();
    return dialog;
}

QCoro::Task<std::optional<QString>> askReason(QWidget* context, QString title)
{
    AppDialog* dialog = askReasonDialog(title, context);
    // Found by the object name set in askReasonDialog; renaming it there alone would give a null
    // pointer here.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("askReasonField"));
    const auto reason = [edit](const AppDialog& d) -> std::optional<QString> {
        if (d.result() != QDialog::Accepted) {
            return std::nullopt;
        }
        // The field belongs to the dialog, so its text has to be read while the dialog still
        // exists.
        return reasonGiven(edit->text());
    };
    QCoro::Task<std::optional<QString>> asking = awaitDialog(dialog, reason);
    std::optional<QString> answer = co_await std::move(asking);
    co_return answer;
}

} // namespace pos
