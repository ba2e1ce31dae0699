#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace pos {

class AppDialog;

// What to check when a label print found no printer (`noPrinter`) or the
// printer failed.
QStringList connectPrinterSteps(bool noPrinter);

// The help dialog itself, for showConnectPrinterDialog and the screenshots.
AppDialog* connectPrinterDialog(QWidget* context, const std::optional<QString>& detail, const QString& message, bool noPrinter);

// Shows the help after a failed label print; true only when the cashier
// taps "Try again".
QCoro::Task<bool> showConnectPrinterDialog(QWidget* context, std::optional<QString> detail, QString message, bool noPrinter);

} // namespace pos
