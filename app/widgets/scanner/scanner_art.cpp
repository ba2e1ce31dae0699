/*
 * Paints the picture in code, back to front on a fixed 220 by 150 grid, and shows it as a label's
 * pixmap. Order matters: each shape covers those drawn before it.
 */
#include "widgets/scanner/scanner_art.h"

#include "theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pos {

namespace {

QPixmap paintArt(qreal dpr)
{
    const QSize size(220, 150);
    // At a ratio of 2 the pixmap has 440 by 300 pixels, while the drawing below keeps its 220 by
    // 150 coordinates.
    QPixmap pix(size * dpr);
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);

    // The panel.
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::page());
    p.drawRoundedRect(QRectF(0, 0, 220, 150), 16, 16);

    // The label with its bars.
    p.setBrush(AppColors::card());
    p.setPen(QPen(AppColors::border(), 1.5));
    const QRectF label(132, 30, 66, 46);
    p.drawRoundedRect(label, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::text());
    // Entries at even places are bars, those at odd places gaps. The first bar starts at x 139 and
    // is 2 * 1.6 = 3.2 wide; 1.4 is added after each entry, so the gap starts at 143.6 and the
    // second bar at 146.6.
    const int bars[] = {2, 1, 3, 1, 2, 2, 1, 3, 1, 2, 1, 2};
    qreal x = label.left() + 7;
    for (int i = 0; i < 12 && x < label.right() - 7; ++i) {
        if (i % 2 == 0) {
            p.drawRect(QRectF(x, label.top() + 8, bars[i] * 1.6, label.height() - 16));
        }
        x += bars[i] * 1.6 + 1.4;
    }

    // The red beam.
    QColor beam = AppColors::negative();
    beam.setAlphaF(0.35);
    QPainterPath cone;
    // The tip (82, 52) is the centre of the scanner's nose, which is painted later and hides it.
    cone.moveTo(82, 52);
    cone.lineTo(label.left() + 4, label.top() + 6);
    cone.lineTo(label.left() + 4, label.bottom() - 6);
    cone.closeSubpath();
    p.setBrush(beam);
    p.drawPath(cone);
    p.setPen(QPen(AppColors::negative(), 2));
    p.drawLine(QPointF(label.left() + 4, label.center().y()), QPointF(label.right() - 4, label.center().y()));

    // The scanner: head and handle.
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::secondaryText());
    QPainterPath body;
    body.addRoundedRect(QRectF(30, 36, 56, 32), 10, 10);
    body.addRoundedRect(QRectF(40, 56, 20, 46), 8, 8);
    // Head and handle overlap between y 56 and 68. Under the path's default odd-even fill that
    // part would stay empty, so the outlines are merged first.
    p.drawPath(body.simplified());
    p.setBrush(AppColors::text());
    p.drawRoundedRect(QRectF(78, 42, 8, 20), 3, 3);

    // The cable, ending short of its plug, and the red cross.
    p.setPen(QPen(AppColors::secondaryText(), 3, Qt::SolidLine, Qt::RoundCap));
    // Without this the open curve of the cable would be filled as an area.
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(50, 102);
    // Starts at the middle of the handle's lower edge and stops at x 88; the plug begins at 122,
    // which leaves the space between for the cross.
    cable.cubicTo(50, 122, 70, 126, 88, 124);
    p.drawPath(cable);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::secondaryText());
    p.drawRoundedRect(QRectF(122, 117, 18, 12), 2, 2);
    p.setPen(QPen(AppColors::negative(), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(99, 116), QPointF(111, 128));
    p.drawLine(QPointF(111, 116), QPointF(99, 128));
    return pix;
}

} // namespace

ScannerArt::ScannerArt(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("scannerArt"));
    setFixedSize(220, 150);
    setPixmap(paintArt(devicePixelRatioF()));
}

} // namespace pos
