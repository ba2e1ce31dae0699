#pragma once

#include "hardware/printer/receipt_printer_setup.h"

#include <QString>
#include <optional>
#include <vector>

namespace pos {

// The receipt printer card's decisions, kept apart from its widgets.

struct ReceiptCharsChoice {
    int value; // 0 = the paper's usual
    QString label;
};

// "Usual (<n>)" first, then 32, 42 and 48 without the usual one.
std::vector<ReceiptCharsChoice> receiptCharsChoices(ReceiptPaper paper);
// The choice showing the set-up's characters: the usual one for 0 or the
// paper's own count.
int receiptCharsSelected(const ReceiptPrinterSetup& setup);

// A4 prints only through the driver.
std::vector<ReceiptConnection> receiptConnectionChoices(ReceiptPaper paper);
QString receiptConnectionHelp(ReceiptConnection connection);

// A new paper resets the characters to the usual; A4 forces the driver.
ReceiptPrinterSetup receiptWithPaper(const ReceiptPrinterSetup& setup, ReceiptPaper paper);

// The grey line under the title, always about the stored set-up.
QString receiptStatusLine(const ReceiptPrinterSetup& stored);

// A typed port, kept only when it is a whole number in 1..65535.
std::optional<int> receiptPortOf(const QString& text);

// Save is off while busy, for an incomplete set-up, and while the shown
// set-up is the one already saved.
bool receiptCanSave(const ReceiptPrinterSetup& shown, const ReceiptPrinterSetup& stored, bool busy);

// The drawer switch reads on only for a direct printer.
bool receiptDrawerShownOn(const ReceiptPrinterSetup& setup);

// What the card says after a test bill.
QString receiptTestResult(bool printed, ReceiptPaper paper);

// What the card says when an action failed outside the printer.
QString receiptPanelFailure();

} // namespace pos
