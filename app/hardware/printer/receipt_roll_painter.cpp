/*
 * Measures and draws a laid-out roll receipt, one item below the other. rollItemHeight is the
 * single source of an item's height: rollContentHeight adds it up for the whole roll, and
 * paintRoll moves down by it, so the measured and the drawn length agree. A change to how tall an
 * item is drawn therefore belongs in rollItemHeight as well.
 */
#include "hardware/printer/receipt_roll_painter.h"

#include "hardware/printer/code128.h"

#include <QPainter>

namespace pos {

namespace {

// Joins several lambdas into one visitor, from which std::visit picks by the item's type. An item
// type without a matching lambda fails to compile.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

} // namespace

QFont RollStyle::courier()
{
    QFont font;
    // Qt tries the families in this order; the style hint below guides the choice when none is
    // installed.
    font.setFamilies({QStringLiteral("Nimbus Mono PS"), QStringLiteral("Courier"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Courier);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}

double rollItemHeight(const RItem& item, const RollStyle& style)
{
    // With font size 12 and line height 1.25 a text line takes 15 units and a big one 30.
    return std::visit(Overload{
                          [&](const RText& t) { return style.fontSize * style.lineHeight * (t.big ? 2 : 1); },
                          [&](const RRule&) { return style.fontSize * style.lineHeight; },
                          [&](const RLogo&) { return style.logoBox; },
                          [&](const RBarcode&) { return style.barcodeAbove + style.barcodeHeight + style.barcodeBelow; },
                      },
        item);
}

double rollContentHeight(const QList<RItem>& items, const RollStyle& style)
{
    double h = 0;
    for (const RItem& item : items) {
        h += rollItemHeight(item, style);
    }
    return h;
}

void paintRoll(
    QPainter& painter, double left, double top, double width, const QList<RItem>& items, int chars, const RollStyle& style)
{
    painter.save();
    painter.setPen(Qt::black);
    double y = top;
    // Draws one line at the current `y`, which is captured by reference. At 96 logical dpi a size
    // of 12 is set as 9 points, which again covers 12 units.
    const auto text = [&](const QString& s, Qt::Alignment align, bool bold, double size) {
        QFont font = style.font;
        // Sizes are in the painter's units: points on a 72 dpi PDF, logical
        // pixels on screen.
        font.setPointSizeF(size * 72.0 / painter.device()->logicalDpiY());
        font.setBold(bold);
        painter.setFont(font);
        const QRectF line(left, y, width, size * style.lineHeight);
        // Confines the clip to this line; otherwise it would also cut off a logo or barcode drawn
        // next.
        painter.save();
        painter.setClipRect(line);
        painter.drawText(line, int(align | Qt::AlignVCenter | Qt::TextSingleLine), s);
        painter.restore();
    };
    for (const RItem& item : items) {
        const double h = rollItemHeight(item, style);
        std::visit(Overload{
                       [&](const RText& t) {
                           const Qt::Alignment align = t.align == RAlign::center ? Qt::AlignHCenter
                               : t.align == RAlign::right                        ? Qt::AlignRight
                                                                                 : Qt::AlignLeft;
                           // Big text is bold whatever its flag says, and its doubled size fills
                           // the two line heights that rollItemHeight gives it.
                           text(t.text, align, t.bold || t.big, t.big ? style.fontSize * 2 : style.fontSize);
                       },
                       [&](const RRule& r) { text(QString(chars, r.character), Qt::AlignLeft, false, style.fontSize); },
                       [&](const RLogo&) {
                           // Leaves only this lambda; `y` still moves on by the logo's room.
                           if (style.logoBox <= 0 || style.logo.isNull()) {
                               return;
                           }
                           // Fits the image into the paper width and logo height without
                           // distortion: 400 by 100 in a space of 200 by 80 becomes 200 by 50. It
                           // is then centred in its room both ways.
                           QSizeF size = QSizeF(style.logo.size()).scaled(QSizeF(width, style.logoHeight), Qt::KeepAspectRatio);
                           const QRectF target(
                               left + (width - size.width()) / 2, y + (h - size.height()) / 2, size.width(), size.height());
                           painter.drawImage(target, style.logo);
                       },
                       [&](const RBarcode& b) {
                           // Centred across the paper; the gap below the bars comes from the
                           // item's height, not from this box.
                           const QRectF box(left + (width - style.barcodeWidth) / 2, y + style.barcodeAbove, style.barcodeWidth,
                               style.barcodeHeight);
                           drawCode128(painter, box, b.data);
                       },
                   },
            item);
        y += h;
    }
    painter.restore();
}

} // namespace pos
