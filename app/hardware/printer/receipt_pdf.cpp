/*
 * Renders a laid-out receipt as a one-page PDF, on the calling thread or on a worker. Page size
 * and drawing take their measures from the same roll style, paper and characters per line; these
 * must stay in step, or the content would no longer fit the page made for it.
 */
#include "hardware/printer/receipt_pdf.h"

#include "hardware/printer/receipt_roll_painter.h"
#include "utils/work_pool.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace pos {

namespace {

constexpr double kReceiptPtPerMm = 72.0 / 25.4;

double mm(double v) { return v * kReceiptPtPerMm; }

double printableMm(ReceiptPaper paper) { return paper == ReceiptPaper::mm58 ? 48 : 72; }
double paperMm(ReceiptPaper paper) { return paper == ReceiptPaper::mm58 ? 58 : 80; }

// All lengths in the style are points, so millimetres go through mm() first.
RollStyle pdfRollStyle(ReceiptPaper paper, int chars)
{
    RollStyle style;
    style.font = RollStyle::courier();
    style.fontSize = rollFontSize(paper, chars);
    style.logoBox = mm(22);
    style.logoHeight = mm(20);
    style.barcodeWidth = 0.8 * mm(printableMm(paper));
    style.barcodeHeight = mm(8);
    style.barcodeAbove = 4;
    // The rest of the 10 mm the page format allows for the barcode.
    style.barcodeBelow = mm(10) - mm(8) - 4;
    return style;
}

// A writer whose painter units are points.
void setUp(QPdfWriter& writer, const QPageLayout& layout, const QString& title)
{
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("vantrel"));
    writer.setTitle(title);
    writer.setPageLayout(layout);
}

} // namespace

QString pdfSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Walks whole code points, so an emoji stored as two UTF-16 units becomes one "?" and not two.
    for (const char32_t c : text.toUcs4()) {
        out += c > 255 ? QChar(u'?') : QChar(char16_t(c));
    }
    return out;
}

// With 32 characters on 58 mm paper, 48 mm is about 136 points, and 136 ÷ 19.2 gives about 7.1. A
// count below 1 is taken as 1, which avoids a division by zero.
double rollFontSize(ReceiptPaper paper, int chars) { return mm(printableMm(paper)) / (std::max(chars, 1) * 0.6); }

QPageLayout receiptPageFormat(ReceiptPaper paper, const QList<RItem>& items, int chars)
{
    if (paper == ReceiptPaper::a4) {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    }
    // The 6 mm are the top and bottom margins of 3 mm each.
    const double heightPt = mm(6) + rollContentHeight(items, pdfRollStyle(paper, chars));
    // ExactMatch keeps Qt from replacing the computed size with a standard one close to it.
    const QPageSize size(
        QSizeF(paperMm(paper), heightPt / kReceiptPtPerMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter);
}

QByteArray renderRollPdf(
    const QList<RItem>& items, const std::optional<QByteArray>& logo, ReceiptPaper paper, const QString& title, int chars)
{
    QList<RItem> safe = items;
    for (RItem& item : safe) {
        if (auto* t = std::get_if<RText>(&item)) {
            t->text = pdfSafe(t->text);
        }
    }
    RollStyle style = pdfRollStyle(paper, chars);
    if (logo) {
        style.logo = QImage::fromData(*logo);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer, which completes the PDF before the
        // buffer is read.
        QPdfWriter writer(&buffer);
        setUp(writer, receiptPageFormat(paper, items, chars), title);
        QPainter painter(&writer);
        paintRoll(painter, 0, 0, mm(printableMm(paper)), safe, chars, style);
    }
    return buffer.data();
}

QCoro::Task<QByteArray> buildRollPdf(
    QList<RItem> items, std::optional<QByteArray> logo, ReceiptPaper paper, QString title, int chars)
{
    // The closure owns its items, logo and title, so the worker does not depend on the caller's
    // copies.
    auto render = [items = std::move(items), logo = std::move(logo), paper, title = std::move(title), chars] {
        return renderRollPdf(items, logo, paper, title, chars);
    };
    QCoro::Task<QByteArray> task = WorkPool::interactive().run(std::move(render));
    const QByteArray bytes = co_await std::move(task);
    co_return bytes;
}

} // namespace pos
