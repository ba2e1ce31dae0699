/*
 * Paints a track over the whole widget, then a fill over the share of its width. The share is
 * clamped once, at construction, so 1.4 becomes 1; colours can change later.
 */
#include "widgets/controls/share_bar.h"

#include <QPainter>

namespace pos {

ShareBar::ShareBar(double share, const QColor& fill, const QColor& track, QWidget* parent) :
    QWidget(parent), m_share(qBound(0.0, share, 1.0)), m_fill(fill), m_track(track)
{
    setFixedHeight(8);
}

void ShareBar::setColors(const QColor& fill, const QColor& track)
{
    m_fill = fill;
    m_track = track;
    update();
}

void ShareBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_track);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    // A share of 0.25 on a 200 wide bar fills 50.
    if (m_share > 0) {
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 4, 4);
    }
}

} // namespace pos
