/*
 * Renders a label job as a PDF whose pages are printed rows at real size. renderLabelPdf() walks
 * the job's rows, opens a page for each repeat and has paintLabel() draw the labels side by side.
 * Positions come from LabelLayout in dots and are converted to points, the painter's unit here.
 * buildLabelPdf() runs the same rendering on a work pool.
 */
#include "hardware/printer/label_pdf.h"

#include "hardware/printer/code128.h"
#include "hardware/printer/label_layout.h"
#include "hardware/printer/receipt_pdf.h"
#include "utils/work_pool.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace pos {

namespace {

// An inch is 72 points and 25.4 mm, so 8 dots (1 mm) come to about 2.83 points.
constexpr double kPtPerMm = 72.0 / 25.4;

// Face dots (8 per millimetre) to points.
double pt(double dots) { return dots / 8 * kPtPerMm; }

QFont sans(double points, bool bold)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Draws one label with its left edge `offset` points from the page's.
void paintLabel(QPainter& painter, const LabelJob& job, const LabelLine& line, double offset)
{
    const std::optional<QString> price = line.priceText();
    const LabelLayout layout(job.size, price.has_value());
    const int centerX = layout.centerX();

    // One line of text centred in its box: the usable width around the
    // centre line, or the 240-dot price box beside the barcode.
    const auto line1 = [&](const QString& text, int y, const QFont& font, int center) {
        // The centre tells the two boxes apart. On a 70 mm label with a price, the usable width is
        // 296 and centres on 160, while the price centres on 428 and its box runs from 308 to 548,
        // clear of the barcode. A price under the barcode shares centerX and so gets the full
        // width.
        const int box = center == centerX ? layout.usableWidth : 240;
        const int left = center - box / 2;
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRectF rect(offset + pt(left), pt(y), pt(box), font.pointSizeF() * 2);
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, pdfSafe(text));
    };

    line1(job.title, 10, sans(6, true), centerX);
    line1(line.shortName(job.size), 30, sans(7, false), centerX);
    const int barWidth = layout.barcodeWidth(line.barcode);
    const int barLeft = layout.usableWidth / 2 + 12 - barWidth / 2;
    drawCode128(painter, QRectF(offset + pt(barLeft), pt(56), pt(barWidth), pt(layout.barcodeHeight)), line.barcode);
    line1(line.barcode, layout.barcodeTextY, sans(6, false), centerX);
    if (price) {
        line1(*price, layout.priceY, sans(layout.priceBeside ? 13 : 9, true), layout.priceCenterX());
    }
}

} // namespace

QPageLayout labelPageFormat(const LabelSize& size)
{
    // ExactMatch keeps Qt from swapping the label size for a standard page size close to it.
    // Portrait leaves width and height as given, even for a row wider than it is tall.
    const QPageSize page(QSizeF(size.rowWidthMm(), size.heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString labelJobName(const LabelJob& job)
{
    if (job.lines.size() == 1) {
        return QStringLiteral("Labels ") + job.lines.front().barcode;
    }
    return QStringLiteral("Labels (") + QString::number(job.lines.size()) + QStringLiteral(" products)");
}

QByteArray renderLabelPdf(const LabelJob& job)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter must end and the writer close before the buffer
        // holds a complete PDF to return.
        QPdfWriter writer(&buffer);
        // Painter units are points.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("vantrel"));
        writer.setTitle(labelJobName(job));
        // Set before the painter starts, because the first page takes the layout in force at that
        // moment.
        writer.setPageLayout(labelPageFormat(job.size));
        QPainter painter(&writer);
        // From one label's left edge to the next: 50 mm labels with a 3 mm gap are 53 mm apart,
        // about 150.2 points.
        const double pitch = (job.size.widthMm + job.size.acrossGapMm) * kPtPerMm;
        bool first = true;
        for (const LabelRow& row : job.rows()) {
            for (int copy = 0; copy < row.count; ++copy) {
                if (!first) {
                    // Starting the painter already opened page one, so a new page comes before
                    // each later row and no blank page is left at either end.
                    writer.newPage();
                }
                first = false;
                for (int index = 0; index < row.labels.size(); ++index) {
                    paintLabel(painter, job, row.labels[index], index * pitch);
                }
            }
        }
    }
    return buffer.data();
}

QCoro::Task<QByteArray> buildLabelPdf(LabelJob job)
{
    // The job moves into the closure, so the worker reads its own copy and depends on nothing of
    // the caller's.
    auto render = [job = std::move(job)] { return renderLabelPdf(job); };
    QCoro::Task<QByteArray> task = WorkPool::interactive().run(std::move(render));
    const QByteArray bytes = co_await std::move(task);
    co_return bytes;
}

} // namespace pos
