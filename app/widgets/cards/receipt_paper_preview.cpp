/*
 * Paints a laid-out receipt on a white sheet that shrinks with its widget. setItems stores the
 * items and their character width, and the measures are worked out from those when asked for. The
 * height and the drawing use the same screenStyle, so what is measured matches what is painted.
 */
#include "widgets/cards/receipt_paper_preview.h"

#include "hardware/printer/receipt_roll_painter.h"
#include "theme/app_colors.h"

#include <QPainter>

namespace pos {

namespace {

constexpr double kSidePad = 12;
constexpr double kTopPad = 14;
constexpr double kShadow = 6;

RollStyle screenStyle(int chars)
{
    RollStyle style;
    style.font = RollStyle::courier();
    style.fontSize = 12;
    // The logo is not shown on screen and takes no room.
    style.logoBox = 0;
    style.barcodeWidth = 0.7 * ReceiptPaperPreview::paperWidth(chars);
    style.barcodeHeight = 40;
    style.barcodeAbove = 6;
    style.barcodeBelow = 6;
    return style;
}

} // namespace

ReceiptPaperPreview::ReceiptPaperPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptPaperPreview"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ReceiptPaperPreview::setItems(QList<RItem> items, int chars)
{
    m_items = std::move(items);
    m_chars = std::max(chars, 1);
    updateGeometry();
    update();
}

// Twelve is the font size set in screenStyle and 0.6 the width of a Courier character in ems, so a
// new font size must be changed in both places: 32 * 12 * 0.6 + 24 = 254.4.
double ReceiptPaperPreview::paperWidth(int chars) { return chars * 12 * 0.6 + 2 * kSidePad; }

double ReceiptPaperPreview::paperHeight() const { return rollContentHeight(m_items, screenStyle(m_chars)) + 2 * kTopPad; }

double ReceiptPaperPreview::fitScale(QSizeF paper, QSizeF space)
{
    if (paper.isEmpty() || space.isEmpty()) {
        return 1;
    }
    return std::min({1.0, space.width() / paper.width(), space.height() / paper.height()});
}

double ReceiptPaperPreview::scale() const
{
    const QSizeF paper(paperWidth(m_chars) + 2 * kShadow, paperHeight() + 2 * kShadow);
    return fitScale(paper, QSizeF(size()));
}

QSize ReceiptPaperPreview::sizeHint() const
{
    // Rounded up: a width of 266.4 becomes 267, whereas 266 would already shrink the paper.
    return QSize(qCeil(paperWidth(m_chars) + 2 * kShadow), qCeil(paperHeight() + 2 * kShadow));
}

void ReceiptPaperPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scale();
    const double w = paperWidth(m_chars);
    const double h = paperHeight();
    // Centres the sheet itself across the widget; the offset is in widget pixels, since it comes
    // before the scaling.
    painter.translate((width() - w * s) / 2, kShadow * s);
    painter.scale(s, s);

    // A soft shadow: a few widening rings of faint black.
    painter.setPen(Qt::NoPen);
    // From the widest ring to the narrowest, so the faint layers add up towards the sheet.
    for (int i = int(kShadow); i > 0; --i) {
        painter.setBrush(QColor(0, 0, 0, 4));
        painter.drawRoundedRect(QRectF(-i, -i + 2, w + 2 * i, h + 2 * i), i, i);
    }
    painter.setBrush(Qt::white);
    painter.setPen(QPen(AppColors::border(), 1));
    painter.drawRect(QRectF(0, 0, w, h));

    paintRoll(painter, kSidePad, kTopPad, w - 2 * kSidePad, m_items, m_chars, screenStyle(m_chars));
}

} // namespace pos
