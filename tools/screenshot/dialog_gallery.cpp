/*
 * Builds sample dialogs by name as plain widgets that can be laid out and grabbed like any other.
 * A static map ties each name to a function that makes the dialog, and both public functions read
 * that map, so a new entry is listed and can be made without further changes. Each request builds
 * a new widget without a parent, which the caller has to own.
 */
#include "dialog_gallery.h"

#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/ask_reason.h"
#include "widgets/dialogs/confirm_step.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <functional>
#include <map>

namespace pos {

namespace {

// The dialog drawn inside the page, centred, as it stands over a window.
QWidget* framed(AppDialog* dialog)
{
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(24, 24, 24, 24);
    // Clears the dialog's window flag; a QDialog would otherwise remain a separate window even
    // inside a layout.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setBackgroundRole(QPalette::Base);
    dialog->setAutoFillBackground(true);
    layout->addStretch(1);
    layout->addWidget(dialog, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return out;
}

const std::map<QString, std::function<QWidget*()>>& dialogMakers()
{
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("appDialog"),
            [] {
                auto* d = new AppDialog(QStringLiteral("Record payment"),
                    QStringLiteral("₹12,500.00 from Ravi Traders against invoice BLR/00042."), QStringLiteral("Record"));
                d->setError(QStringLiteral("Payments load when the till is online."));
                return framed(d);
            }},
        {QStringLiteral("confirmStep"),
            [] {
                return framed(confirmStepDialog(QStringLiteral("Approve this purchase order?"),
                    QStringLiteral("The supplier is sent the order and the stock is expected in 7 days."),
                    QStringLiteral("Approve"), nullptr));
            }},
        {QStringLiteral("askReason"),
            [] {
                AppDialog* d = askReasonDialog(QStringLiteral("Cancel this order?"), nullptr);
                // The field is found by its object name, so a rename in the dialog has to be
                // carried over here.
                d->findChild<QLineEdit*>(QStringLiteral("askReasonField"))->setText(QStringLiteral("Customer changed the size"));
                return framed(d);
            }},
    };
    return all;
}

} // namespace

// Names come in the map's key order, not as written above: appDialog, askReason, confirmStep.
QStringList dialogGalleryNames()
{
    QStringList names;
    for (const auto& [name, make] : dialogMakers()) {
        names << name;
    }
    return names;
}

QWidget* makeDialogGalleryWidget(const QString& name)
{
    const auto it = dialogMakers().find(name);
    return it == dialogMakers().end() ? nullptr : it->second();
}

} // namespace pos
