#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace pos {

class AppDialog;

// The reason a typed text gives: trimmed, none when only spaces remain.
std::optional<QString> reasonGiven(const QString& typed);

// Asks why an order is cancelled: "Cancel order" is on only while a reason
// is typed and completes with it trimmed; "Back" or any other close gives none.
QCoro::Task<std::optional<QString>> askReason(QWidget* context, QString title);
// The dialog askReason opens, not yet shown.
AppDialog* askReasonDialog(const QString& title, QWidget* context);

} // namespace pos
