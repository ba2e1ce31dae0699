/*
 * Decides what the receipt printer card offers, says and allows, working only from the values
 * passed in. The characters and connections on offer depend on the paper, so receiptWithPaper puts
 * both back to values the new paper accepts. For characters, 0 means the paper's usual count, a
 * meaning the choice list and the selection must share.
 */
#include "pages/settings/receipt_panel_rules.h"

namespace pos {

std::vector<ReceiptCharsChoice> receiptCharsChoices(ReceiptPaper paper)
{
    const int usual = receiptPaperChars(paper);
    std::vector<ReceiptCharsChoice> out{{0, QStringLiteral("Usual (%1)").arg(usual)}};
    for (const int n : {32, 42, 48}) {
        // With a usual count of 48 the list is 0, 32, 42; a separate 48 would offer the same width
        // twice.
        if (n != usual) {
            out.push_back({n, QString::number(n)});
        }
    }
    return out;
}

int receiptCharsSelected(const ReceiptPrinterSetup& setup)
{
    // The list has no entry for the usual count itself, so a stored 48 on 48-character paper must
    // become 0 to find its choice.
    return setup.chars == receiptPaperChars(setup.paper) ? 0 : setup.chars;
}

std::vector<ReceiptConnection> receiptConnectionChoices(ReceiptPaper paper)
{
    if (paper == ReceiptPaper::a4) {
        return {ReceiptConnection::system};
    }
    return {ReceiptConnection::system, ReceiptConnection::queue, ReceiptConnection::network};
}

QString receiptConnectionHelp(ReceiptConnection connection)
{
    switch (connection) {
    case ReceiptConnection::queue:
        return QStringLiteral("Sends the printer its own commands (ESC/POS, which almost every bill printer understands). On "
                              "Windows no driver is needed: plug it in by USB and pick it below. Fastest, and it can open the "
                              "cash drawer.");
    case ReceiptConnection::network:
        return QStringLiteral("For a bill printer on the shop Wi-Fi or LAN. Its address is on its settings printout (hold FEED "
                              "while switching it on).");
    case ReceiptConnection::system:
        break;
    }
    return QStringLiteral("Prints through the printer's own driver, as a page. Works with any printer. A thermal printer is "
                          "usually better set up as \"Direct\".");
}

ReceiptPrinterSetup receiptWithPaper(const ReceiptPrinterSetup& setup, ReceiptPaper paper)
{
    ReceiptPrinterSetup next = setup;
    next.paper = paper;
    // A count picked for the old paper may not fit the new width.
    next.chars = 0;
    if (paper == ReceiptPaper::a4) {
        next.connection = ReceiptConnection::system;
    }
    return next;
}

QString receiptStatusLine(const ReceiptPrinterSetup& stored)
{
    if (stored.saved) {
        return QStringLiteral("Now: ") + stored.describe() + QStringLiteral(". Saved on this till only.");
    }
    return QStringLiteral("Not set up yet: bills do not print by themselves until it is saved.");
}

std::optional<int> receiptPortOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Digits only: toInt would also take a sign.
    for (const QChar c : trimmed) {
        if (!c.isDigit()) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int port = trimmed.toInt(&ok);
    // Empty text passes the digit loop and is refused here because toInt fails, as it does for a
    // number too big for an int; 0 and 65536 fail the range.
    if (!ok || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

bool receiptCanSave(const ReceiptPrinterSetup& shown, const ReceiptPrinterSetup& stored, bool busy)
{
    // On a new till the shown defaults can equal the stored ones, so equality blocks saving only
    // once the stored set-up has been saved.
    return !busy && shown.isComplete() && !(stored.saved && shown == stored);
}

bool receiptDrawerShownOn(const ReceiptPrinterSetup& setup)
{
    // openDrawer itself is not changed: a set-up with it on reads off under the system connection
    // and on again once it is direct.
    return setup.openDrawer && setup.connection != ReceiptConnection::system;
}

QString receiptTestResult(bool printed, ReceiptPaper paper)
{
    if (!printed) {
        return QStringLiteral("Cancelled.");
    }
    if (paper == ReceiptPaper::a4) {
        return QStringLiteral("Test bill sent.");
    }
    return QStringLiteral("Test bill sent. The line of digits must fill exactly one line: if it wraps or stops short, change "
                          "\"Characters per line\".");
}

QString receiptPanelFailure()
{
    return QStringLiteral("Something went wrong in the till. Copy the details and send them to your developer.");
}

} // namespace pos
