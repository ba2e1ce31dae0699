#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace pos {

class AppDialog;

// Asks before a step that cannot be taken back ("Approve", "Close short"):
// "Back" or any other way of closing gives false, the action button true.
QCoro::Task<bool> confirmStep(QWidget* context, QString title, QString message, QString actionLabel);
// The dialog confirmStep opens, not yet shown.
AppDialog* confirmStepDialog(const QString& title, const QString& message, const QString& actionLabel, QWidget* context);

} // namespace pos
