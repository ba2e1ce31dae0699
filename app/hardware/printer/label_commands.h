#pragma once

#include "hardware/printer/label_job.h"
#include "hardware/printer/label_printer_setup.h"

#include <QByteArray>
#include <QString>

namespace pos {

// A label job in the setup's printer language, Latin-1 encoded.
QByteArray labelCommands(const LabelJob& job, const LabelPrinterSetup& setup);

QString tspl(const LabelJob& job, const LabelPrinterSetup& setup);
QString zpl(const LabelJob& job, const LabelPrinterSetup& setup);
QString ezpl(const LabelJob& job, const LabelPrinterSetup& setup);

// A text or barcode value as a language may carry it: Latin-1 only, no
// control characters (a line feed would end a command and start the next),
// then the language's own quoting rule.
QString labelCommandText(const QString& text, LabelLanguage language);

// Makes the printer measure its labels and gaps.
QByteArray calibrateCommands(const LabelPrinterSetup& setup);

// One label in each language, numbered 1 (TSPL), 2 (EZPL), 3 (ZPL), sent
// together: the number that prints names the printer's language.
QByteArray languageTestCommands(const LabelPrinterSetup& setup, const QString& title);
// The language a printed number of the language test stands for.
std::optional<LabelLanguage> languageOfTestNumber(int number);

// Estimated printed width in dots of a text in an EZPL font `heightDots`
// tall.
int ezplTextWidth(const QString& text, double heightDots);

} // namespace pos
