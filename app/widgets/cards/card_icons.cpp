/*
 * Builds icons from vector strokes instead of image files. cardIcon() has draw() render the chosen
 * shape once for each listed size, and draw() scales the painter so that drawIcon() can work in
 * the same 24-unit coordinates throughout. The shapes are black on transparent, so only their
 * coverage matters when they are tinted.
 */
#include "widgets/cards/card_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pos {

namespace {

// The outline is closed and returned as a path, so that the sync and off icons can add their own
// strokes and draw everything in one go.
QPainterPath cloud()
{
    QPainterPath p;
    p.moveTo(7, 18.5);
    p.cubicTo(3.5, 18.5, 2.5, 14, 5.5, 12.5);
    p.cubicTo(5.5, 7.5, 12, 5.5, 14.5, 9.5);
    p.cubicTo(18.5, 8.5, 21.5, 12, 20, 15);
    p.cubicTo(21.5, 17.5, 19.5, 18.5, 18, 18.5);
    p.closeSubpath();
    return p;
}

// Strokes on a 24 by 24 grid; filled shapes are drawn with holes cut out.
void drawIcon(QPainter& g, CardIcon which)
{
    QPen pen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    QPainterPath p;
    switch (which) {
    case CardIcon::trendingUp:
        p.moveTo(3, 17);
        p.lineTo(9, 11);
        p.lineTo(13, 15);
        p.lineTo(21, 7);
        p.moveTo(15, 7);
        p.lineTo(21, 7);
        p.lineTo(21, 13);
        break;
    case CardIcon::trendingDown:
        p.moveTo(3, 7);
        p.lineTo(9, 13);
        p.lineTo(13, 9);
        p.lineTo(21, 17);
        p.moveTo(15, 17);
        p.lineTo(21, 17);
        p.lineTo(21, 11);
        break;
    case CardIcon::error:
    case CardIcon::checkCircle: {
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::black);
        g.drawEllipse(QPointF(12, 12), 10, 10);
        // Clear mode erases what is stroked, making the mark a real hole that stays see-through
        // after tinting. It relies on the pixmap having an alpha channel. The mode is not reset,
        // as draw() makes a new painter for each pixmap.
        g.setCompositionMode(QPainter::CompositionMode_Clear);
        QPainterPath cut;
        if (which == CardIcon::error) {
            cut.moveTo(12, 7);
            cut.lineTo(12, 13);
            cut.moveTo(12, 16.5);
            // A line of only 0.1 with round caps comes out as a dot about as wide as the pen.
            cut.lineTo(12, 16.6);
        } else {
            cut.moveTo(7.5, 12.5);
            cut.lineTo(10.5, 15.5);
            cut.lineTo(16.5, 9);
        }
        g.strokePath(cut, pen);
        return;
    }
    case CardIcon::checkCircleOutline:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(8, 12.5);
        p.lineTo(11, 15.5);
        p.lineTo(16.5, 9.5);
        break;
    case CardIcon::barChart:
        p.moveTo(4, 20);
        p.lineTo(20, 20);
        for (const auto& [x, top] : {std::pair{7.0, 13.0}, {12.0, 6.0}, {17.0, 10.0}}) {
            p.moveTo(x, 17);
            p.lineTo(x, top);
        }
        break;
    case CardIcon::cloudSync:
        p = cloud();
        p.moveTo(10, 14.5);
        p.lineTo(12, 12.5);
        p.lineTo(14, 14.5);
        p.moveTo(12, 12.5);
        p.lineTo(12, 17);
        break;
    case CardIcon::cloudOff:
        p = cloud();
        p.moveTo(3, 3);
        p.lineTo(21, 21);
        break;
    case CardIcon::wallet:
        p.addRoundedRect(QRectF(3, 6, 18, 13), 2.5, 2.5);
        p.moveTo(21, 10.5);
        p.lineTo(16, 10.5);
        p.lineTo(16, 14.5);
        p.lineTo(21, 14.5);
        break;
    }
    g.drawPath(p);
}

QPixmap draw(CardIcon which, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter also scales the pen: its width of 2 becomes 4 pixels at size 48.
    g.scale(size / 24.0, size / 24.0);
    drawIcon(g, which);
    return pixmap;
}

} // namespace

QIcon cardIcon(CardIcon which)
{
    QIcon icon;
    // QIcon scales a pixmap down but not up, so the largest size here is the limit for a sharp
    // icon.
    for (const int size : {14, 16, 18, 20, 22, 24, 36, 48, 72}) {
        icon.addPixmap(draw(which, size));
    }
    return icon;
}

} // namespace pos
