/*
 * Paints a rounded box whose wash and border both come from one ink. The ink is worked out anew at
 * each paint, so a new tone or brand needs only update().
 */
#include "widgets/controls/tinted_frame.h"

#include "theme/brand_x.h"
#include "theme/tone_colors.h"

#include <QPainter>

namespace pos {

TintedFrame::TintedFrame(Tone tone, QWidget* parent) : QFrame(parent), m_tone(tone)
{
    setObjectName(QStringLiteral("tintedFrame"));
    setContentsMargins(14, 12, 14, 12);
    // The brand tone follows a change of the shop's colours.
    followBrand(this, [this](const BrandColors&) { update(); });
}

void TintedFrame::setTone(Tone tone)
{
    m_tone = tone;
    update();
}

QColor TintedFrame::ink() const { return toneColor(m_tone, BrandX::brand(this)); }

void TintedFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = ink();
    p.setPen(QPen(tintOf(color, TintLevel::Edge), 1));
    p.setBrush(tintOf(color, TintLevel::Wash));
    // The 1 wide pen is centred on its path; the half pixel inset keeps the border inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace pos
