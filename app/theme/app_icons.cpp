#include "theme/app_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace pos {

namespace {

// Each icon is stroked on a 24 by 24 grid.
QPainterPath pathOf(AppIcon which)
{
    QPainterPath p;
    switch (which) {
    case AppIcon::search:
        p.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.moveTo(15.5, 15.5);
        p.lineTo(20.5, 20.5);
        break;
    case AppIcon::scan:
        for (const auto& corner : {QPointF(3, 8), QPointF(21, 8)}) {
            p.moveTo(corner);
            p.lineTo(corner.x(), 4);
            p.lineTo(corner.x() == 3 ? 7 : 17, 4);
        }
        for (const auto& corner : {QPointF(3, 16), QPointF(21, 16)}) {
            p.moveTo(corner);
            p.lineTo(corner.x(), 20);
            p.lineTo(corner.x() == 3 ? 7 : 17, 20);
        }
        for (const double x : {7.5, 10.5, 12.5, 15.5, 17.0}) {
            p.moveTo(x, 8);
            p.lineTo(x, 16);
        }
        break;
    case AppIcon::chevronDown:
        p.moveTo(6, 9);
        p.lineTo(12, 15);
        p.lineTo(18, 9);
        break;
    case AppIcon::chevronUp:
        p.moveTo(6, 15);
        p.lineTo(12, 9);
        p.lineTo(18, 15);
        break;
    case AppIcon::chevronRight:
        p.moveTo(9, 6);
        p.lineTo(15, 12);
        p.lineTo(9, 18);
        break;
    case AppIcon::copy:
        p.addRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
        p.moveTo(5, 16);
        p.lineTo(4, 16);
        p.lineTo(4, 3);
        p.lineTo(16, 3);
        p.lineTo(16, 5);
        break;
    case AppIcon::check:
        p.moveTo(5, 12.5);
        p.lineTo(10, 17.5);
        p.lineTo(19.5, 7);
        break;
    case AppIcon::globe:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.addEllipse(QPointF(12, 12), 4, 9);
        p.moveTo(3, 12);
        p.lineTo(21, 12);
        break;
    case AppIcon::cart:
        p.moveTo(2.5, 4);
        p.lineTo(5.5, 4);
        p.lineTo(8, 15.5);
        p.lineTo(18.5, 15.5);
        p.lineTo(21, 7.5);
        p.lineTo(6.3, 7.5);
        p.addEllipse(QPointF(9, 19.5), 1.5, 1.5);
        p.addEllipse(QPointF(17.5, 19.5), 1.5, 1.5);
        break;
    case AppIcon::filterOff:
        p.moveTo(4, 5);
        p.lineTo(20, 5);
        p.lineTo(14, 12.5);
        p.lineTo(14, 19);
        p.lineTo(10, 21);
        p.lineTo(10, 12.5);
        p.closeSubpath();
        p.moveTo(3, 3);
        p.lineTo(21, 21);
        break;
    case AppIcon::receipt:
        p.moveTo(5, 3);
        p.lineTo(19, 3);
        p.lineTo(19, 21);
        p.lineTo(16.5, 19.5);
        p.lineTo(14, 21);
        p.lineTo(12, 19.5);
        p.lineTo(10, 21);
        p.lineTo(7.5, 19.5);
        p.lineTo(5, 21);
        p.closeSubpath();
        for (const double y : {8.0, 12.0, 16.0}) {
            p.moveTo(8.5, y);
            p.lineTo(15.5, y);
        }
        break;
    case AppIcon::add:
        p.moveTo(12, 5);
        p.lineTo(12, 19);
        p.moveTo(5, 12);
        p.lineTo(19, 12);
        break;
    case AppIcon::people:
        p.addEllipse(QPointF(9, 8), 3.5, 3.5);
        p.moveTo(2.5, 20);
        p.cubicTo(2.5, 13, 15.5, 13, 15.5, 20);
        p.addEllipse(QPointF(16.5, 7.5), 2.8, 2.8);
        p.moveTo(17.5, 13.5);
        p.cubicTo(20, 14, 21.5, 16, 21.5, 19);
        break;
    case AppIcon::store:
        p.moveTo(3, 9);
        p.lineTo(5, 4);
        p.lineTo(19, 4);
        p.lineTo(21, 9);
        p.closeSubpath();
        p.moveTo(4.5, 9);
        p.lineTo(4.5, 20);
        p.lineTo(19.5, 20);
        p.lineTo(19.5, 9);
        p.moveTo(10, 20);
        p.lineTo(10, 14);
        p.lineTo(14, 14);
        p.lineTo(14, 20);
        break;
    }
    return p;
}

QPixmap draw(AppIcon which, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pathOf(which));
    return pixmap;
}

qreal screenScale() { return qGuiApp ? qMax<qreal>(1, qGuiApp->devicePixelRatio()) : 1; }

} // namespace

QIcon appIcon(AppIcon which)
{
    QIcon icon;
    for (const int size : {16, 18, 20, 22, 24, 36, 48, 72}) {
        icon.addPixmap(draw(which, size));
    }
    return icon;
}

QPixmap tinted(const QIcon& icon, const QColor& color, int size)
{
    const qreal scale = screenScale();
    QPixmap source = icon.pixmap(QSize(size, size), scale);
    QPixmap out(source.size());
    out.setDevicePixelRatio(source.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), source.size()), color);
    return out;
}

QIcon tintedIcon(const QIcon& icon, const QColor& color, int size)
{
    QIcon out;
    out.addPixmap(tinted(icon, color, size), QIcon::Normal);
    return out;
}

} // namespace pos
