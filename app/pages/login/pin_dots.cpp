/*
 * Paints a PIN's progress as a fixed row of circles, redrawn only when the filled count given to
 * setFilled changes.
 */
#include "pages/login/pin_dots.h"

#include "pages/login/pin_entry.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"

#include <QPainter>

namespace pos {

namespace {
constexpr int kDot = 16;
constexpr int kGap = 14;
} // namespace

PinDots::PinDots(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pinDots"));
    // Six dots of 16 with five gaps of 14 make 166; the extra 2 leaves a pixel on each side for
    // the outline, so the widget is 168 by 18.
    setFixedSize(PinEntry::length * kDot + (PinEntry::length - 1) * kGap + 2, kDot + 2);
}

void PinDots::setFilled(int count)
{
    if (count != m_filled) {
        m_filled = count;
        update();
    }
}

void PinDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brand = BrandX::brand(this).primary;
    for (int i = 0; i < PinEntry::length; ++i) {
        const QRectF dot(1 + i * (kDot + kGap), 1, kDot, kDot);
        if (i < m_filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(brand);
        } else {
            p.setPen(QPen(AppColors::secondaryText(), 1.5));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(dot);
    }
}

} // namespace pos
