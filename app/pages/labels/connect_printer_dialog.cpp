/*
 * Builds the help a cashier sees when labels did not print, and waits for the answer.
 * showConnectPrinterDialog is a coroutine: it has connectPrinterDialog build the dialog, suspends
 * until that is answered, and yields a bool. The builder stacks the numbered steps from
 * connectPrinterSteps, then the error detail if there is one, then the note on the device log.
 * Nothing here prints again, so a true result leaves the retry to the caller.
 */
#include "pages/labels/connect_printer_dialog.h"

#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/problem_details.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

// A numbered step: the number in a narrow column, the text beside it.
QWidget* printerHelpStep(int number, const QString& text)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("connectPrinterStep%1").arg(number));
    auto* layout = bareRow(row, 6);
    auto* n = new QLabel(QString::number(number) + QLatin1Char('.'), row);
    // The fixed width makes the texts of all steps start at the same x, and the top alignment
    // keeps the number beside the first line when a text wraps.
    n->setFixedWidth(20);
    n->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AppTextStyles::bodyStrong().withSize(13).applyTo(n);
    auto* label = new QLabel(text, row);
    label->setWordWrap(true);
    AppTextStyles::body().withSize(13).applyTo(label);
    layout->addWidget(n, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    return row;
}

} // namespace

QStringList connectPrinterSteps(bool noPrinter)
{
    // Both lists name the button "Try again", so their wording has to change together with the
    // button text set in connectPrinterDialog.
    if (noPrinter) {
        return {QStringLiteral("Check the label printer is switched on and its cable is plugged into this computer (or it is "
                               "on the shop network)."),
            QStringLiteral("If it is new, install its driver so it shows in the computer's printer list, then pick it in "
                           "Settings > Devices."),
            QStringLiteral("Tap Try again.")};
    }
    return {QStringLiteral("Check the printer shows no error light: labels loaded, cover closed, ribbon loaded if it uses one."),
        QStringLiteral("Switch the printer off and on again, then tap Try again."),
        QStringLiteral("Still failing? Copy the details below and send them to your developer.")};
}

AppDialog* connectPrinterDialog(QWidget* context, const std::optional<QString>& detail, const QString& message, bool noPrinter)
{
    auto* dialog = new AppDialog(noPrinter ? QStringLiteral("Connect a printer") : QStringLiteral("Printing failed"), message,
        QStringLiteral("Try again"), context);
    dialog->setObjectName(QStringLiteral("connectPrinterDialog"));
    dialog->setContentWidth(440);
    const QStringList steps = connectPrinterSteps(noPrinter);
    // Steps count from 1 on screen: index 0 shows as "1." and gets the object name
    // connectPrinterStep1.
    for (int i = 0; i < steps.size(); ++i) {
        dialog->addContent(printerHelpStep(i + 1, steps[i]));
    }
    // A missing detail and an empty one are treated alike: no details block is added.
    if (detail && !detail->isEmpty()) {
        dialog->addContent(new ProblemDetails(*detail));
    }
    auto* logged = new QLabel(QStringLiteral("This problem is saved in the device log: Settings > Devices."));
    logged->setObjectName(QStringLiteral("connectPrinterLogged"));
    logged->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(logged);
    dialog->addContent(logged);
    return dialog;
}

QCoro::Task<bool> showConnectPrinterDialog(QWidget* context, std::optional<QString> detail, QString message, bool noPrinter)
{
    AppDialog* dialog = connectPrinterDialog(context, detail, message, noPrinter);
    // Closing the dialog with any result other than Accepted counts as no retry.
    const auto accepted = [](const AppDialog& d) { return d.result() == QDialog::Accepted; };
    QCoro::Task<bool> asking = awaitDialog(dialog, accepted);
    const bool again = co_await std::move(asking);
    co_return again;
}

} // namespace pos
