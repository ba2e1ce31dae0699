/*
 * Draws one line of text and shrinks it by a single factor when it is wider than the widget. The
 * setters store their value and ask for a repaint; scale() works the factor out anew from font,
 * text and width, so a resize leaves nothing stale.
 */
#include "widgets/controls/fit_label.h"

#include <QPainter>

namespace pos {

FitLabel::FitLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    // Ignored lets a layout give less width than the text needs, which is when the scaling comes
    // in.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FitLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void FitLabel::setAlignment(Qt::Alignment horizontal)
{
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

double FitLabel::scale() const
{
    const double natural = fontMetrics().horizontalAdvance(m_text);
    // Text without width returns here too, which keeps the division below off zero. Text 200 wide
    // in a width of 150 gives 0.75.
    if (natural <= 0 || natural <= width()) {
        return 1;
    }
    return width() / natural;
}

QSize FitLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }

QSize FitLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void FitLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    const double s = scale();
    const double natural = fontMetrics().height();
    // Scaled about the left end of the baseline's middle, so the figure stays
    // vertically centred in its line.
    p.translate(0, (height() - natural * s) / 2);
    p.scale(s, s);
    // The painter is already scaled, so the width is divided by s to span the widget: 150 / 0.75 =
    // 200.
    p.drawText(QRectF(0, 0, width() / s, natural), m_alignment | Qt::AlignVCenter, m_text);
}

} // namespace pos
