/*
 * Draws text over a rounded tint of its own colour, either as a widget or straight onto a list
 * cell's painter. The widget fills its background and leaves the text to ElidedLabel; paintPill
 * does both itself. The two share the text style and the padding of 10 at the sides and 3 above
 * and below, so a change to one belongs in the other.
 */
#include "widgets/controls/tinted_pill.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"

#include <QPainter>

namespace pos {

TintedPill::TintedPill(const QString& text, const QColor& color, QWidget* parent) : TintedPill(text, color, 8, parent) { }

TintedPill::TintedPill(const QString& text, const QColor& color, int cornerRadius, QWidget* parent) :
    ElidedLabel(text, parent), m_color(color), m_radius(cornerRadius)
{
    setObjectName(QStringLiteral("tintedPill"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(10, 3, 10, 3);
    TextStyle{color, 12, 500}.applyTo(this);
}

void TintedPill::paintPill(QPainter& p, const QRect& within, const QString& text, const QColor& color, const QFont& base)
{
    const QFont font = TextStyle{color, 12, 500}.font(base);
    const QFontMetrics fm(font);
    // The 20 is the padding of both sides: a cell 80 wide leaves 60 for the text. A cell narrower
    // than the padding leaves 0, not a negative width.
    const int maxText = std::max(0, within.width() - 20);
    const QString shown = fm.elidedText(text, Qt::ElideRight, maxText);
    const int h = fm.height() + 6;
    const QRectF pill(within.left(), within.top() + (within.height() - h) / 2.0, fm.horizontalAdvance(shown) + 20, h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(color, 0.12));
    const double r = qMin<double>(8, h / 2.0);
    p.drawRoundedRect(pill, r, r);
    p.setFont(font);
    p.setPen(color);
    p.drawText(pill, Qt::AlignCenter, shown);
    p.restore();
}

void TintedPill::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before the base class paints the text, as a widget takes one
        // active painter at a time; hence the inner block.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(tintOf(m_color, TintLevel::Pill));
        // A radius past half the height would leave no straight side.
        const double r = qMin<double>(m_radius, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
    ElidedLabel::paintEvent(event);
}

} // namespace pos
