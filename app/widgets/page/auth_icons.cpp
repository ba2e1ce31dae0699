/*
 * Paints the sign-in icons as strokes, so that one set of shapes serves any colour and size.
 * authIcon makes a transparent pixmap for the screen's pixel ratio, scales the painter from the
 * 24-unit grid to the asked size and strokes the path that pathOf gives. Nothing is kept between
 * calls: each one paints anew.
 */
#include "widgets/page/auth_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace pos {

namespace {

// Each moveTo starts a separate stroke; without it the next line would run on from where the last
// shape ended. Drawn points stay between 2.5 and 21.5, so the pen, reaching 1 unit to each side,
// is not cut off at the edge.
QPainterPath pathOf(AuthIcon which)
{
    QPainterPath p;
    switch (which) {
    case AuthIcon::link:
        p.addRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.addRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        break;
    case AuthIcon::badge:
        p.addRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        p.addEllipse(QPointF(9, 12), 2.2, 2.2);
        p.moveTo(5.8, 17.5);
        p.quadTo(9, 13.5, 12.2, 17.5);
        p.moveTo(14.5, 11);
        p.lineTo(18.5, 11);
        p.moveTo(14.5, 14.5);
        p.lineTo(17.5, 14.5);
        p.moveTo(10, 6);
        p.lineTo(10, 3.5);
        p.lineTo(14, 3.5);
        p.lineTo(14, 6);
        break;
    case AuthIcon::lock:
        p.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        p.moveTo(8, 11);
        p.lineTo(8, 7.5);
        // A negative sweep runs clockwise: from (8, 7.5) over the top to (16, 7.5).
        p.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        p.lineTo(16, 11);
        p.moveTo(12, 15);
        p.lineTo(12, 17);
        break;
    case AuthIcon::block:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(5.6, 5.6);
        p.lineTo(18.4, 18.4);
        break;
    case AuthIcon::pause:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(10, 8.5);
        p.lineTo(10, 15.5);
        p.moveTo(14, 8.5);
        p.lineTo(14, 15.5);
        break;
    case AuthIcon::systemUpdate:
        p.addRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.moveTo(12, 7.5);
        p.lineTo(12, 15);
        p.moveTo(9, 12);
        p.lineTo(12, 15);
        p.lineTo(15, 12);
        break;
    case AuthIcon::wifiOff:
        p.moveTo(2.5, 9.5);
        p.quadTo(12, 1.5, 21.5, 9.5);
        p.moveTo(5.5, 12.8);
        p.quadTo(12, 7, 18.5, 12.8);
        p.moveTo(8.6, 16);
        p.quadTo(12, 13, 15.4, 16);
        // The radius is less than half the pen's width, so the outline closes into a solid dot.
        p.addEllipse(QPointF(12, 19.3), 0.8, 0.8);
        p.moveTo(3.5, 3.5);
        p.lineTo(20.5, 20.5);
        break;
    case AuthIcon::backspace:
        p.moveTo(8, 5);
        p.lineTo(21, 5);
        p.lineTo(21, 19);
        p.lineTo(8, 19);
        p.lineTo(2.5, 12);
        p.closeSubpath();
        p.moveTo(11.5, 9);
        p.lineTo(17.5, 15);
        p.moveTo(17.5, 9);
        p.lineTo(11.5, 15);
        break;
    case AuthIcon::check:
        p.moveTo(5, 12.5);
        p.lineTo(10, 17.5);
        p.lineTo(19.5, 7);
        break;
    }
    return p;
}

} // namespace

QPixmap authIcon(AuthIcon which, const QColor& color, int size)
{
    const qreal scale = qApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Real pixels: size 24 at a ratio of 1.5 gives 36. With the ratio set on the pixmap, the
    // painter still works in logical ones.
    QPixmap out(QSize(size, size) * scale);
    out.setDevicePixelRatio(scale);
    // A new pixmap's pixels are undefined until filled.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pathOf(which));
    return out;
}

} // namespace pos
