#pragma once

#include "features/receipts/receipt_item.h"
#include "hardware/printer/receipt_printer_setup.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPageLayout>

#include <optional>

namespace pos {

// Text for the PDFs' fonts, which hold Latin-1 only: every character above
// it becomes "?".
QString pdfSafe(const QString& text);

// The roll's font size in points: characters per line of a fixed-pitch
// font (0.6 em wide) fill the printable width.
double rollFontSize(ReceiptPaper paper, int chars);

// The page a bill is printed on: a roll as wide as the paper and as tall as
// its items, 3 mm margins; A4 with 20 mm margins whatever the items.
QPageLayout receiptPageFormat(ReceiptPaper paper, const QList<RItem>& items, int chars);

// The laid-out receipt on one roll page. Logo bytes that are not an image
// leave the logo out. Renders on a worker.
QCoro::Task<QByteArray> buildRollPdf(
    QList<RItem> items, std::optional<QByteArray> logo, ReceiptPaper paper, QString title, int chars);

// The same document, rendered on the calling thread.
QByteArray renderRollPdf(
    const QList<RItem>& items, const std::optional<QByteArray>& logo, ReceiptPaper paper, const QString& title, int chars);

} // namespace pos
