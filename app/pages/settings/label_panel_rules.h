#pragma once

#include "hardware/printer/label_printer_setup.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// The label printer card's decisions, kept apart from its widgets.

// An offset as the card words it: "none" for 0, else "2.5 mm left" or
// "1 mm down" (no sign: the word says the way).
QString labelShiftText(const QString& positive, const QString& negative, double mm);

QString labelConnectionHelp(LabelConnection connection);

// Save is off while busy, for an incomplete set-up, and while the shown
// set-up is the stored one.
bool labelCanSave(const LabelPrinterSetup& shown, const LabelPrinterSetup& stored, bool busy);

// The grey line under the title, always about the stored set-up.
QString labelStatusLine(const LabelPrinterSetup& stored);

// What the card says after a test label; false: cancelled in the print
// dialog.
QString labelTestResult(bool printed, LabelConnection connection);

// The detail of a failed action's log row: the failure's own detail when it
// has one, then the set-up.
QString labelFailureDetail(const QString& detail, const LabelPrinterSetup& setup);

// The language test's answer: 0 for nothing printed, else the number.
struct LanguageAnswer {
    // None for nothing printed (or a number no language has).
    std::optional<LabelLanguage> language;
    // The device log's message.
    QString logMessage;
    // What the card says.
    QString said;
};
LanguageAnswer languageAnswer(int number);

// The "Labels come out blank?" checklist: six points for a direct printer,
// five through the driver.
QStringList blankLabelsPoints(bool direct);

} // namespace pos
