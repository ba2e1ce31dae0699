/*
 * Asks a yes/no question: confirmStepDialog only builds the dialog, and confirmStep opens it
 * through awaitDialog and completes with true or false once it has closed.
 */
#include "widgets/dialogs/confirm_step.h"

#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/await_dialog.h"

namespace pos {

AppDialog* confirmStepDialog(const QString& title, const QString& message, const QString& actionLabel, QWidget* context)
{
    auto* dialog = new AppDialog(title, message, actionLabel, context);
    dialog->setObjectName(QStringLiteral("confirmStep"));
    dialog->setCancelLabel(QStringLiteral("Back"));
    return dialog;
}

QCoro::Task<bool> confirmStep(QWidget* context, QString title, QString message, QString actionLabel)
{
    AppDialog* dialog = confirmStepDialog(title, message, actionLabel, context);
    // Runs while the dialog is finishing, so it still exists; one destroyed without finishing
    // never gets here and gives bool{}, false.
    const auto accepted = [](const AppDialog& d) { return d.result() == QDialog::Accepted; };
    QCoro::Task<bool> asking = awaitDialog(dialog, accepted);
    const bool answer = co_await std::move(asking);
    co_return answer;
}

} // namespace pos
