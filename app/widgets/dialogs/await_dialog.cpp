#include "widgets/dialogs/await_dialog.h"

#include "core/providers/notifier.h"

#include <QCoroSignal>

namespace pos {

QCoro::Task<void> awaitDialog(QDialog* dialog)
{
    const QPointer<QDialog> guard = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Notifier closed;
    QObject::connect(dialog, &QDialog::finished, &closed, &Notifier::changed);
    QObject::connect(dialog, &QObject::destroyed, &closed, &Notifier::changed);
    // A popup takes all input while open; window modality would swallow the
    // click outside that closes it.
    if (dialog->windowType() == Qt::Popup) {
        dialog->show();
    } else {
        dialog->open();
    }
    co_await qCoro(&closed, &Notifier::changed);
}

} // namespace pos
