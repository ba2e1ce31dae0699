/*
 * Holds the label printer card's wording and its decision on when saving is possible, as functions
 * that work from their arguments alone. The panel passes in the shown or stored set-up and puts
 * the results on screen or in the device log. Nothing here sends to a printer or remembers an
 * earlier call, so the order of calls does not matter.
 */
#include "pages/settings/label_panel_rules.h"

#include "hardware/printer/label_commands.h"
#include "hardware/printer/label_size.h"

#include <cmath>

namespace pos {

// The caller supplies the two direction words, so one function serves both axes. The sign picks
// the word and is then dropped: with "down" and "up", -1.5 reads "1.5 mm up".
QString labelShiftText(const QString& positive, const QString& negative, double mm)
{
    // Negative zero compares equal to 0, so it also reads "none".
    if (mm == 0) {
        return QStringLiteral("none");
    }
    return labelMmText(std::abs(mm)) + QStringLiteral(" mm ") + (mm > 0 ? positive : negative);
}

QString labelConnectionHelp(LabelConnection connection)
{
    switch (connection) {
    case LabelConnection::system:
        return QStringLiteral("Prints the label as a picture through the printer's own driver. Works with any printer, but the "
                              "label size and ribbon are set in the driver. Labels blank or across two labels? Try \"Direct to "
                              "a USB label printer\".");
    case LabelConnection::network:
        return QStringLiteral("For a label printer on the shop Wi-Fi or LAN. Its address is on its network printout.");
    // Leaves the switch for the text below it, which is also what a value outside the named ones
    // would get.
    case LabelConnection::queue:
        break;
    }
    return QStringLiteral("Sends the label printer its own commands. Its driver must be installed on this computer, but the "
                          "driver's settings are not used: everything is set here. Best for label printers.");
}

// The set-ups are compared by value, not by whether something was touched: moving the gap from 3
// to 4 and back to 3 turns Save off again.
bool labelCanSave(const LabelPrinterSetup& shown, const LabelPrinterSetup& stored, bool busy)
{
    return !busy && shown.isComplete() && !(shown == stored);
}

QString labelStatusLine(const LabelPrinterSetup& stored)
{
    return QStringLiteral("Now: ") + stored.describe() + QStringLiteral(". Saved on this till only.");
}

// Cancelling is handled first because its answer does not depend on the connection. The other
// texts do, since each points to help that is on the card for that connection.
QString labelTestResult(bool printed, LabelConnection connection)
{
    if (!printed) {
        return QStringLiteral("Cancelled.");
    }
    if (connection == LabelConnection::system) {
        return QStringLiteral("Test label sent. If it came out blank or across two labels, open \"Labels come out blank?\" "
                              "below.");
    }
    return QStringLiteral("Test label sent. Blank? Check \"Labels on the roll\" and the ribbon. Nothing came out, or a page of "
                          "odd text? Tap \"Find my printer's language\".");
}

QString labelFailureDetail(const QString& detail, const LabelPrinterSetup& setup)
{
    QStringList lines;
    // An empty detail is left out, so the text does not begin with a blank line.
    if (!detail.isEmpty()) {
        lines << detail;
    }
    lines << QStringLiteral("Setup: ") + setup.technical();
    return lines.join(QLatin1Char('\n'));
}

// Maps the number read off a label to a language, with one text for the log and one for the card.
// The caller stores nothing until it has looked at the language field.
LanguageAnswer languageAnswer(int number)
{
    LanguageAnswer out;
    // Zero and negative numbers are never looked up. They leave the language empty, just as an
    // unknown number does, and both end in the "nothing printed" answer.
    if (number > 0) {
        out.language = languageOfTestNumber(number);
    }
    if (!out.language) {
        out.logMessage = QStringLiteral("Language test: nothing printed.");
        out.said = QStringLiteral("Nothing printed. Check the printer is on with its light green, the labels (and ribbon, if "
                                  "it uses one) are loaded, and the right printer is picked. If it still prints nothing, "
                                  "choose \"Through the printer driver\".");
        return out;
    }
    const QString name = labelLanguageLabel(*out.language);
    out.logMessage = QStringLiteral("Language test: number %1 printed (%2).").arg(number).arg(name);
    out.said = QStringLiteral("Language set to %1. Print a test label, then Save printer.").arg(name);
    return out;
}

// The first three points are about the roll and the printer and hold for either connection.
QStringList blankLabelsPoints(bool direct)
{
    QStringList points{
        QStringLiteral("Scratch a blank label hard with a fingernail. Turns black: heat-sensitive labels, no ribbon needed. "
                       "Stays white: these labels need a ribbon loaded in the printer."),
        QStringLiteral("Check \"Label size\" above matches the roll (measure one label with a ruler). A label printed for the "
                       "wrong size comes out cut off or half empty."),
        QStringLiteral("Print the printer's own test page. On most label printers: switch it off, hold the FEED button, switch "
                       "it on and let go when it starts printing. If that page is blank too, the problem is the labels or the "
                       "ribbon, not the till."),
    };
    // These points name the media, darkness and language controls, which the panel builds for a
    // direct connection alone; the driver's user is sent to the driver's settings.
    if (direct) {
        points << QStringLiteral("Set \"Labels on the roll\" to match the scratch test, then Print test label.")
               << QStringLiteral("Tap \"Measure the labels\" after loading a new roll.")
               << QStringLiteral("Still blank? Raise the darkness. Nothing at all, or odd text? Tap \"Find my printer's "
                                 "language\".");
    } else {
        points << QStringLiteral("In the printer's driver (Printers & scanners > the printer > Printing preferences) set the "
                                 "label size to the roll's size (the same as \"Label size\" above) and the print method to "
                                 "match the scratch test.")
               << QStringLiteral("Still blank? Choose \"Direct to a USB label printer\" above: the till then sets all of this "
                                 "itself.");
    }
    return points;
}

} // namespace pos
