#include "theme/app_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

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
    case AppIcon::dashboard:
        p.addRoundedRect(QRectF(3.5, 3.5, 7, 9), 1.5, 1.5);
        p.addRoundedRect(QRectF(13.5, 3.5, 7, 5), 1.5, 1.5);
        p.addRoundedRect(QRectF(13.5, 11.5, 7, 9), 1.5, 1.5);
        p.addRoundedRect(QRectF(3.5, 15.5, 7, 5), 1.5, 1.5);
        break;
    case AppIcon::box:
        p.moveTo(12, 3);
        p.lineTo(20.5, 7.5);
        p.lineTo(20.5, 16.5);
        p.lineTo(12, 21);
        p.lineTo(3.5, 16.5);
        p.lineTo(3.5, 7.5);
        p.closeSubpath();
        p.moveTo(3.5, 7.5);
        p.lineTo(12, 12);
        p.lineTo(20.5, 7.5);
        p.moveTo(12, 12);
        p.lineTo(12, 21);
        break;
    case AppIcon::qrCode:
        for (const auto& corner : {QPointF(3.5, 3.5), QPointF(14.5, 3.5), QPointF(3.5, 14.5)}) {
            p.addRect(QRectF(corner, QSizeF(6, 6)));
        }
        p.addRect(QRectF(14.5, 14.5, 2, 2));
        p.addRect(QRectF(18.5, 18.5, 2, 2));
        p.moveTo(14.5, 20.5);
        p.lineTo(16.5, 20.5);
        p.moveTo(18.5, 14.5);
        p.lineTo(20.5, 14.5);
        break;
    case AppIcon::posTerminal:
        p.addRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        p.addRect(QRectF(7.5, 5, 9, 5));
        for (const double y : {13.5, 17.0}) {
            for (const double x : {8.5, 12.0, 15.5}) {
                p.addEllipse(QPointF(x, y), 0.6, 0.6);
            }
        }
        break;
    case AppIcon::clipboardReturn:
    case AppIcon::clipboard:
        p.addRoundedRect(QRectF(5, 4.5, 14, 17), 2, 2);
        p.addRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        if (which == AppIcon::clipboardReturn) {
            p.moveTo(15, 15);
            p.lineTo(15, 13);
            p.cubicTo(15, 11, 14, 10.5, 12, 10.5);
            p.lineTo(9, 10.5);
            p.moveTo(11, 8.5);
            p.lineTo(9, 10.5);
            p.lineTo(11, 12.5);
        } else {
            p.moveTo(8.5, 11);
            p.lineTo(15.5, 11);
            p.moveTo(8.5, 15);
            p.lineTo(13.5, 15);
        }
        break;
    case AppIcon::invoice:
    case AppIcon::document:
        p.moveTo(14, 2.5);
        p.lineTo(6, 2.5);
        p.lineTo(6, 21.5);
        p.lineTo(19, 21.5);
        p.lineTo(19, 7.5);
        p.closeSubpath();
        p.moveTo(14, 2.5);
        p.lineTo(14, 7.5);
        p.lineTo(19, 7.5);
        if (which == AppIcon::invoice) {
            p.moveTo(9.5, 11.5);
            p.lineTo(15.5, 11.5);
            p.moveTo(9.5, 14);
            p.lineTo(15.5, 14);
            p.moveTo(11.5, 11.5);
            p.cubicTo(14, 11.5, 14, 16, 11, 16);
            p.lineTo(14.5, 19);
        } else {
            p.moveTo(9, 12.5);
            p.lineTo(16, 12.5);
            p.moveTo(9, 16.5);
            p.lineTo(16, 16.5);
        }
        break;
    case AppIcon::payments:
        p.addRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        p.addEllipse(QPointF(12, 12), 2.8, 2.8);
        p.moveTo(5.5, 9);
        p.lineTo(5.5, 9.2);
        p.moveTo(18.5, 15);
        p.lineTo(18.5, 14.8);
        break;
    case AppIcon::priceTag:
        p.moveTo(3, 3);
        p.lineTo(11.5, 3);
        p.lineTo(21, 12.5);
        p.lineTo(12.5, 21);
        p.lineTo(3, 11.5);
        p.closeSubpath();
        p.addEllipse(QPointF(7.5, 7.5), 1.5, 1.5);
        break;
    case AppIcon::longReceipt:
        p.moveTo(6, 2.5);
        p.lineTo(18, 2.5);
        p.lineTo(18, 21.5);
        p.lineTo(15, 20);
        p.lineTo(12, 21.5);
        p.lineTo(9, 20);
        p.lineTo(6, 21.5);
        p.closeSubpath();
        for (const double y : {6.5, 9.5, 12.5, 15.5}) {
            p.moveTo(9, y);
            p.lineTo(15, y);
        }
        break;
    case AppIcon::lorry:
        p.addRect(QRectF(2, 6, 12, 10));
        p.moveTo(14, 9);
        p.lineTo(18.5, 9);
        p.lineTo(22, 12.5);
        p.lineTo(22, 16);
        p.lineTo(14, 16);
        p.addEllipse(QPointF(6.5, 18), 2, 2);
        p.addEllipse(QPointF(17.5, 18), 2, 2);
        break;
    case AppIcon::inventory:
        p.moveTo(3, 9);
        p.lineTo(12, 3.5);
        p.lineTo(21, 9);
        p.moveTo(5, 8);
        p.lineTo(5, 21);
        p.lineTo(19, 21);
        p.lineTo(19, 8);
        p.addRect(QRectF(8.5, 14, 3.5, 3.5));
        p.addRect(QRectF(12, 14, 3.5, 3.5));
        p.addRect(QRectF(10.25, 10.5, 3.5, 3.5));
        break;
    case AppIcon::barChart:
        p.moveTo(5, 20);
        p.lineTo(5, 13);
        p.moveTo(10, 20);
        p.lineTo(10, 5);
        p.moveTo(15, 20);
        p.lineTo(15, 10);
        p.moveTo(20, 20);
        p.lineTo(20, 15);
        break;
    case AppIcon::gear:
        p.addEllipse(QPointF(12, 12), 3, 3);
        for (int i = 0; i < 8; ++i) {
            QTransform turn;
            turn.translate(12, 12);
            turn.rotate(45.0 * i);
            p.moveTo(turn.map(QPointF(0, -6.5)));
            p.lineTo(turn.map(QPointF(0, -9)));
        }
        p.addEllipse(QPointF(12, 12), 6.5, 6.5);
        break;
    case AppIcon::menu:
        for (const double y : {6.0, 12.0, 18.0}) {
            p.moveTo(4, y);
            p.lineTo(20, y);
        }
        break;
    case AppIcon::alertCircle:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 7.5);
        p.lineTo(12, 13);
        p.moveTo(12, 16.3);
        p.lineTo(12, 16.5);
        break;
    case AppIcon::cloudOff:
    case AppIcon::cloudDone:
    case AppIcon::cloudUpload:
        p.moveTo(7, 18.5);
        p.cubicTo(2, 18.5, 2, 11.5, 6.5, 11);
        p.cubicTo(7, 5, 16, 4, 17.5, 10);
        p.cubicTo(22.5, 10.5, 22.5, 18.5, 17, 18.5);
        p.closeSubpath();
        if (which == AppIcon::cloudOff) {
            p.moveTo(3, 3);
            p.lineTo(21, 21);
        } else if (which == AppIcon::cloudDone) {
            p.moveTo(9, 14);
            p.lineTo(11, 16);
            p.lineTo(15, 12);
        } else {
            p.moveTo(12, 16.5);
            p.lineTo(12, 11);
            p.moveTo(9.5, 13.5);
            p.lineTo(12, 11);
            p.lineTo(14.5, 13.5);
        }
        break;
    case AppIcon::calendar:
        p.addRoundedRect(QRectF(3.5, 5, 17, 16), 2, 2);
        p.moveTo(3.5, 10);
        p.lineTo(20.5, 10);
        p.moveTo(8, 3);
        p.lineTo(8, 7);
        p.moveTo(16, 3);
        p.lineTo(16, 7);
        break;
    case AppIcon::logout:
        p.moveTo(10, 4);
        p.lineTo(5, 4);
        p.lineTo(5, 20);
        p.lineTo(10, 20);
        p.moveTo(10, 12);
        p.lineTo(20, 12);
        p.moveTo(16, 8);
        p.lineTo(20, 12);
        p.lineTo(16, 16);
        break;
    case AppIcon::person:
        p.addEllipse(QPointF(12, 8), 4, 4);
        p.moveTo(4.5, 20.5);
        p.cubicTo(4.5, 13.5, 19.5, 13.5, 19.5, 20.5);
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
