#pragma once

#include "features/receipts/receipt_doc.h"
#include "hardware/printer/receipt_printer_setup.h"

#include <QDateTime>

namespace pos {

// "1234567890" repeated to exactly `width` characters: on a bill it shows
// whether the characters per line fit the printer.
QString digitRuler(int width);

// The settings' test bill for a set-up, made without the database: one
// test item, paid in cash, under the shop's block; a roll's header is the
// digit ruler of the set-up's width.
ReceiptDoc receiptTestBill(const ReceiptPrinterSetup& setup, const ReceiptSeller& seller, const QDateTime& now);

} // namespace pos
