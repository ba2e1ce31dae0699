/*
 * Paints a badge of fixed size, its shape faint and its initials in full strength of the same
 * colour. A colour given by the caller stays for good; without one the badge takes the brand
 * primary and repaints when the brand changes.
 */
#include "widgets/controls/initials_avatar.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"

#include <QPainter>

namespace pos {

InitialsAvatar::InitialsAvatar(const QString& initials, int size, bool circle, std::optional<QColor> color, QWidget* parent) :
    QWidget(parent), m_initials(initials), m_circle(circle), m_color(color.value_or(BrandX::brand(this).primary))
{
    setFixedSize(size, size);
    if (!color) {
        followBrand(this, [this](const BrandColors& b) {
            m_color = b.primary;
            update();
        });
    }
}

void InitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(m_color, backgroundAlpha));
    const QRectF box(rect());
    if (m_circle) {
        p.drawEllipse(box);
    } else {
        const double r = cornerRadiusFor(box.width());
        p.drawRoundedRect(box, r, r);
    }
    // The shape above is drawn even when there are no initials.
    if (m_initials.isEmpty()) {
        return;
    }
    QFont f = font();
    // QFont needs a pixel size above zero, so the size is held at 1 or more. A badge of 40 gives
    // 0.34 * 40 = 13.6, rounded to 14.
    f.setPixelSize(qMax(1, qRound(fontSizeFor(box.width()))));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(m_color);
    p.drawText(box, Qt::AlignCenter, m_initials);
}

} // namespace pos
