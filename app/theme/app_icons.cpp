/*
 * Draws the app's icons from vector paths in code and colours them for use in widgets. appIcon()
 * wraps an icon's name in an engine; when Qt asks for a size, the engine has draw() stroke the
 * path from pathOf() with the pen from penOf(), in black on transparent. The black is only a mask:
 * tinted() keeps its opacity and replaces its colour, and tintedIcon() and iconTile() build on
 * that. Nothing is cached here, so each request to the engine draws the icon again.
 */
#include "theme/app_icons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>

namespace pos {

namespace {

// The summary cards' cloud: rounder than the bars' one.
QPainterPath cardCloud()
{
    QPainterPath p;
    p.moveTo(7, 18.5);
    p.cubicTo(3.5, 18.5, 2.5, 14, 5.5, 12.5);
    p.cubicTo(5.5, 7.5, 12, 5.5, 14.5, 9.5);
    p.cubicTo(18.5, 8.5, 21.5, 12, 20, 15);
    p.cubicTo(21.5, 17.5, 19.5, 18.5, 18, 18.5);
    // Closing the path draws the flat base, from (18, 18.5) back to (7, 18.5).
    p.closeSubpath();
    return p;
}

// The billing chips' art, drawn on a 20 grid and laid on the common one.
QPainterPath chipPath(AppIcon which)
{
    QPainterPath p;
    // Every call starts its own subpath, so separate strokes are not joined to each other.
    const auto line = [&p](double x1, double y1, double x2, double y2) {
        p.moveTo(x1, y1);
        p.lineTo(x2, y2);
    };
    switch (which) {
    case AppIcon::holdBill:
        p.addPolygon(QPolygonF{{5, 3}, {15, 3}, {15, 17}, {10, 13}, {5, 17}});
        // addPolygon() leaves the outline open; this adds the missing left side from (5, 17) up to
        // (5, 3).
        p.closeSubpath();
        break;
    case AppIcon::heldBills:
        p.addEllipse(QRectF(2.5, 2.5, 15, 15));
        line(8, 7, 8, 13);
        line(12, 7, 12, 13);
        break;
    case AppIcon::undo:
        // arcTo() first draws a line from the current point to the arc's start, so the pen is
        // moved to the top of the ellipse, (10.5, 5), beforehand. The negative sweep then runs 200
        // degrees clockwise, down the right side to just past the bottom.
        p.arcMoveTo(QRectF(4, 5, 13, 11), 90);
        p.arcTo(QRectF(4, 5, 13, 11), 90, -200);
        line(4, 7, 8, 4);
        line(4, 7, 8, 10);
        break;
    case AppIcon::exchange:
        line(3, 7, 17, 7);
        line(17, 7, 13, 4);
        line(3, 13, 17, 13);
        line(3, 13, 7, 16);
        break;
    case AppIcon::percent:
        p.addEllipse(QRectF(3.5, 3.5, 4, 4));
        p.addEllipse(QRectF(12.5, 12.5, 4, 4));
        line(15, 4, 5, 16);
        break;
    // The three bins share lid, handle and body. Sweep adds one slanted stroke and discard two
    // upright ones, while bin stays empty.
    case AppIcon::bin:
    case AppIcon::sweep:
    case AppIcon::discard:
        line(4, 5, 16, 5);
        line(8, 3, 12, 3);
        p.addRoundedRect(QRectF(5.5, 6, 9, 11), 1.5, 1.5);
        if (which == AppIcon::sweep) {
            line(8, 9, 12, 14);
        } else if (which == AppIcon::discard) {
            line(8, 9, 8, 14);
            line(12, 9, 12, 14);
        }
        break;
    // Reached only by an icon that is not chip art, which gets an empty path. pathOf() sends just
    // the eight handled above, so a new chip needs a case in both functions, and one in penOf()
    // for its weight.
    default:
        break;
    }
    // 24 / 20 = 1.2, so the chip grid's centre (10, 10) lands on (12, 12) of the common grid.
    return QTransform::fromScale(1.2, 1.2).map(p);
}

// Each icon is stroked on a 24 by 24 grid.
QPainterPath pathOf(AppIcon which)
{
    QPainterPath p;
    // There is no default: an icon without a case returns an empty path and shows blank. The paths
    // are stroked and not filled, so an open shape stays open and closeSubpath() matters only for
    // the last line and its corner.
    switch (which) {
    case AppIcon::search:
        p.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.moveTo(15.5, 15.5);
        p.lineTo(20.5, 20.5);
        break;
    case AppIcon::scan:
        // The x of each corner picks the way the bracket turns inward: from 3 the arm runs to 7,
        // from 21 to 17. Both values are exact in a double, so comparing with == works.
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
        // The pen is 2 wide, so neighbouring strokes merge into bars of different widths: 10.5 and
        // 12.5 touch and form one bar from 9.5 to 13.5, while 15.5 and 17 overlap into one from
        // 14.5 to 18.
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
        // The rear sheet is drawn only where the front one does not cover it. Nothing hides lines
        // in stroked art, so a full outline would show through.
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
        // The narrow ellipse, 4 wide and 9 high in radius, touches the outer circle at top and
        // bottom and reads as a meridian.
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
        // Ends on the slanted handle stroke, which runs from (5.5, 4) to (8, 15.5) and passes x =
        // 6.26 at this height, so the basket looks closed.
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
        // The slash starts a new subpath after the funnel is closed, so no line links the two.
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
        // With both control points at y = 13 the shoulders do not reach 13: the curve peaks at 20
        // / 4 + 13 * 3 / 4 = 14.75, below the head's lower edge at 11.5.
        p.cubicTo(2.5, 13, 15.5, 13, 15.5, 20);
        p.addEllipse(QPointF(16.5, 7.5), 2.8, 2.8);
        p.moveTo(17.5, 13.5);
        p.cubicTo(20, 14, 21.5, 16, 21.5, 19);
        break;
    // The customers page.
    case AppIcon::star:
        // Ten points, outer tips and inner corners by turns, mirrored about x = 12: 14.7 pairs
        // with 9.3 and 20.8 with 3.2. Move a point together with its partner.
        p.moveTo(12, 3);
        p.lineTo(14.7, 8.6);
        p.lineTo(20.8, 9.3);
        p.lineTo(16.3, 13.5);
        p.lineTo(17.5, 19.6);
        p.lineTo(12, 16.6);
        p.lineTo(6.5, 19.6);
        p.lineTo(7.7, 13.5);
        p.lineTo(3.2, 9.3);
        p.lineTo(9.3, 8.6);
        p.closeSubpath();
        break;
    case AppIcon::shoppingBag:
        p.moveTo(5, 7.5);
        p.lineTo(19, 7.5);
        p.lineTo(20, 21);
        p.lineTo(4, 21);
        p.closeSubpath();
        p.moveTo(8.5, 10);
        p.lineTo(8.5, 6.5);
        // The handle peaks at y = 6.5 / 4 + 2 * 3 / 4 = 3.125, which keeps the stroke inside the
        // grid although the control points sit at 2.
        p.cubicTo(8.5, 2, 15.5, 2, 15.5, 6.5);
        p.lineTo(15.5, 10);
        break;
    case AppIcon::phone:
        p.addRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
        p.moveTo(10.5, 18);
        p.lineTo(13.5, 18);
        break;
    case AppIcon::mail:
        p.addRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
        p.moveTo(3.5, 6.5);
        p.lineTo(12, 13);
        p.lineTo(20.5, 6.5);
        break;
    case AppIcon::mapPin:
        p.moveTo(12, 21.5);
        // The four curves are two mirrored pairs about x = 12, meeting at the top (12, 2.5) and at
        // the point (12, 21.5).
        p.cubicTo(6.5, 15.5, 5, 12.5, 5, 9.5);
        p.cubicTo(5, 5.3, 8.2, 2.5, 12, 2.5);
        p.cubicTo(15.8, 2.5, 19, 5.3, 19, 9.5);
        p.cubicTo(19, 12.5, 17.5, 15.5, 12, 21.5);
        p.closeSubpath();
        p.addEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    case AppIcon::pencil:
        p.moveTo(4, 20);
        p.lineTo(5, 15.5);
        p.lineTo(16, 4.5);
        p.lineTo(19.5, 8);
        p.lineTo(8.5, 19);
        p.closeSubpath();
        p.moveTo(13.5, 7);
        p.lineTo(17, 10.5);
        break;
    case AppIcon::moreVertical:
        // The circles have radius 1 and the pen reaches 1 to each side of the line, so they come
        // out as solid dots of radius 2 without any fill.
        p.addEllipse(QPointF(12, 5.5), 1, 1);
        p.addEllipse(QPointF(12, 12), 1, 1);
        p.addEllipse(QPointF(12, 18.5), 1, 1);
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
        // Three corners get the large squares; the fourth is left for the small marks below.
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
    // Both clipboards share the board and its clip; they differ only in what is drawn on the
    // board.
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
        // The outline starts at the fold, so closing it draws the slanted edge from (19, 7.5) back
        // to (14, 2.5). The next three points add the turned-down corner.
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
        // A stroke only 0.2 long turns into a dot about as wide as the pen, since the round caps
        // add 1 at either end.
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
        // The upper box is centred over the seam of the lower two: 10.25 + 3.5 / 2 = 12. Its
        // bottom, 10.5 + 3.5 = 14, is their top edge.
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
        // Eight teeth, 45 degrees apart. The rotation applies before the shift to (12, 12),
        // although it is written after it. For i = 0 the tooth runs from (12, 5.5) to (12, 3), for
        // i = 2 from (18.5, 12) to (21, 12).
        for (int i = 0; i < 8; ++i) {
            QTransform turn;
            turn.translate(12, 12);
            turn.rotate(45.0 * i);
            p.moveTo(turn.map(QPointF(0, -6.5)));
            p.lineTo(turn.map(QPointF(0, -9)));
        }
        // The teeth start at radius 6.5, so this ring is what they stand on.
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
        // The three status clouds share this outline, and only the mark on it differs. It is not
        // the shape from cardCloud(), so a change here leaves the summary cards' icons as they
        // are.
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
    // The sign-in and status screens.
    case AppIcon::link:
        p.addRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.addRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        break;
    case AppIcon::badge:
        p.addRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        p.addEllipse(QPointF(9, 12), 2.2, 2.2);
        p.moveTo(5.8, 17.5);
        // A quadratic curve rises only half way to its control point, so the shoulders peak at y =
        // (17.5 + 13.5) / 2 = 15.5.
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
    case AppIcon::lock:
        p.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        p.moveTo(8, 11);
        p.lineTo(8, 7.5);
        // A half turn clockwise over the top, from (8, 7.5) to (16, 7.5). The arc begins where the
        // left bar ended, so the shackle is one unbroken stroke.
        p.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        p.lineTo(16, 11);
        p.moveTo(12, 15);
        p.lineTo(12, 17);
        break;
    case AppIcon::block:
        p.addEllipse(QPointF(12, 12), 9, 9);
        // Both ends lie on the circle: 6.4 across and 6.4 up from the centre is about 9.05,
        // against a radius of 9.
        p.moveTo(5.6, 5.6);
        p.lineTo(18.4, 18.4);
        break;
    case AppIcon::pause:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(10, 8.5);
        p.lineTo(10, 15.5);
        p.moveTo(14, 8.5);
        p.lineTo(14, 15.5);
        break;
    case AppIcon::systemUpdate:
        p.addRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.moveTo(12, 7.5);
        p.lineTo(12, 15);
        p.moveTo(9, 12);
        p.lineTo(12, 15);
        p.lineTo(15, 12);
        break;
    case AppIcon::wifiOff:
        p.moveTo(2.5, 9.5);
        // The three waves peak half way to their control points, at y = 5.5, 9.9 and 14.5, which
        // spaces them about evenly above the dot. The wifi icon repeats the same numbers, so
        // change both together.
        p.quadTo(12, 1.5, 21.5, 9.5);
        p.moveTo(5.5, 12.8);
        p.quadTo(12, 7, 18.5, 12.8);
        p.moveTo(8.6, 16);
        p.quadTo(12, 13, 15.4, 16);
        p.addEllipse(QPointF(12, 19.3), 0.8, 0.8);
        p.moveTo(3.5, 3.5);
        p.lineTo(20.5, 20.5);
        break;
    case AppIcon::backspace:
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
    // The summary cards.
    case AppIcon::trendingUp:
        p.moveTo(3, 17);
        p.lineTo(9, 11);
        p.lineTo(13, 15);
        p.lineTo(21, 7);
        p.moveTo(15, 7);
        p.lineTo(21, 7);
        p.lineTo(21, 13);
        break;
    case AppIcon::trendingDown:
        p.moveTo(3, 7);
        p.lineTo(9, 13);
        p.lineTo(13, 9);
        p.lineTo(21, 17);
        p.moveTo(15, 17);
        p.lineTo(21, 17);
        p.lineTo(21, 11);
        break;
    case AppIcon::alertFilled:
        // The stroke is cut out of the filled disc (see draw()).
        p.moveTo(12, 7);
        p.lineTo(12, 13);
        // A 0.1 long stroke, which the round caps turn into the dot of the exclamation mark.
        p.moveTo(12, 16.5);
        p.lineTo(12, 16.6);
        break;
    case AppIcon::checkFilled:
        p.moveTo(7.5, 12.5);
        p.lineTo(10.5, 15.5);
        p.lineTo(16.5, 9);
        break;
    case AppIcon::checkCircleOutline:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(8, 12.5);
        p.lineTo(11, 15.5);
        p.lineTo(16.5, 9.5);
        break;
    case AppIcon::barChartBase:
        p.moveTo(4, 20);
        p.lineTo(20, 20);
        // The bars stop at 17 and their caps reach 18, while the base line covers 19 to 21, so a
        // gap of 1 stays between them. Only the first entry names std::pair; the other braces take
        // their type from it.
        for (const auto& [x, top] : {std::pair{7.0, 13.0}, {12.0, 6.0}, {17.0, 10.0}}) {
            p.moveTo(x, 17);
            p.lineTo(x, top);
        }
        break;
    case AppIcon::cloudSync:
        // The assignment replaces the whole path, so it has to come before the arrow is added.
        p = cardCloud();
        p.moveTo(10, 14.5);
        p.lineTo(12, 12.5);
        p.lineTo(14, 14.5);
        p.moveTo(12, 12.5);
        p.lineTo(12, 17);
        break;
    case AppIcon::cloudSlash:
        p = cardCloud();
        p.moveTo(3, 3);
        p.lineTo(21, 21);
        break;
    case AppIcon::wallet:
        p.addRoundedRect(QRectF(3, 6, 18, 13), 2.5, 2.5);
        p.moveTo(21, 10.5);
        p.lineTo(16, 10.5);
        p.lineTo(16, 14.5);
        p.lineTo(21, 14.5);
        break;
    // The billing chips and the held bills' discard button.
    case AppIcon::holdBill:
    case AppIcon::heldBills:
    case AppIcon::undo:
    case AppIcon::exchange:
    case AppIcon::percent:
    case AppIcon::bin:
    case AppIcon::sweep:
    case AppIcon::discard:
        p = chipPath(which);
        break;
    case AppIcon::pieChart:
        p.moveTo(12, 3.5);
        // Three quarters of a circle, anticlockwise from the top to (20.5, 12). The line to the
        // centre and the closing line back to the top leave the upper right quarter open.
        p.arcTo(QRectF(3.5, 3.5, 17, 17), 90, 270);
        p.lineTo(12, 12);
        p.closeSubpath();
        // The missing quarter is drawn moved out by 2 each way: its corner is (14, 10) and its arc
        // of radius 8 runs from (22, 10) to (14, 2).
        p.moveTo(14, 2);
        p.lineTo(14, 10);
        p.lineTo(22, 10);
        p.arcTo(QRectF(6, 2, 16, 16), 0, 90);
        break;
    case AppIcon::donutChart:
        p.addEllipse(QRectF(3, 3, 18, 18));
        p.addEllipse(QRectF(8, 8, 8, 8));
        // Two spokes from the outer ring at radius 9 to the inner one at 4 divide the donut into a
        // small and a large share.
        p.moveTo(12, 3);
        p.lineTo(12, 8);
        p.moveTo(20.2, 15.5);
        p.lineTo(15.6, 13.6);
        break;
    case AppIcon::download:
        p.moveTo(12, 3);
        p.lineTo(12, 15);
        p.moveTo(7, 10);
        p.lineTo(12, 15);
        p.lineTo(17, 10);
        p.moveTo(4, 17);
        p.lineTo(4, 20);
        p.lineTo(20, 20);
        p.lineTo(20, 17);
        break;
    case AppIcon::chatBubble:
        p.moveTo(7, 18);
        p.lineTo(4, 21);
        p.lineTo(4, 6);
        p.quadTo(4, 4, 6, 4);
        p.lineTo(18, 4);
        p.quadTo(20, 4, 20, 6);
        p.lineTo(20, 16);
        p.quadTo(20, 18, 18, 18);
        p.closeSubpath();
        break;
    case AppIcon::wifi:
        p.moveTo(2.5, 9.5);
        p.quadTo(12, 1.5, 21.5, 9.5);
        p.moveTo(5.5, 12.8);
        p.quadTo(12, 7, 18.5, 12.8);
        p.moveTo(8.6, 16);
        p.quadTo(12, 13, 15.4, 16);
        p.addEllipse(QPointF(12, 19.3), 0.8, 0.8);
        break;
    case AppIcon::history:
        p.moveTo(4, 12);
        // Sweeps 330 degrees clockwise from (4, 12), leaving a gap of 30 degrees below the start,
        // where the arrowhead sits.
        p.arcTo(QRectF(4, 4, 16, 16), 180, -330);
        p.moveTo(4, 12);
        p.lineTo(2, 10);
        p.moveTo(4, 12);
        p.lineTo(6, 10);
        p.moveTo(12, 8);
        p.lineTo(12, 12);
        p.lineTo(15, 14);
        break;
    case AppIcon::printer:
        p.moveTo(7, 8);
        p.lineTo(7, 3);
        p.lineTo(17, 3);
        p.lineTo(17, 8);
        p.addRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.addRect(QRectF(7, 14, 10, 7));
        break;
    case AppIcon::refresh:
        p.moveTo(19, 12);
        // Sweeps 300 degrees anticlockwise from (19, 12), so the gap of 60 degrees is at the lower
        // right, under the arrowhead.
        p.arcTo(QRectF(5, 5, 14, 14), 0, 300);
        p.moveTo(19, 12);
        p.lineTo(21, 9.5);
        p.moveTo(19, 12);
        p.lineTo(16.5, 10);
        break;
    case AppIcon::image:
        p.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.addEllipse(QPointF(8.5, 9), 1.5, 1.5);
        p.moveTo(3, 17);
        p.lineTo(9, 12);
        p.lineTo(13, 15);
        p.lineTo(16, 12.5);
        p.lineTo(21, 16.5);
        break;
    case AppIcon::flag:
        p.moveTo(5, 21);
        p.lineTo(5, 4);
        p.quadTo(9, 2, 12, 4);
        p.quadTo(15, 6, 19, 4);
        // The lower edge runs back along the same wave 9 units down: 4 becomes 13, 2 becomes 11
        // and 6 becomes 15. Change both edges together to keep the cloth even.
        p.lineTo(19, 13);
        p.quadTo(15, 15, 12, 13);
        p.quadTo(9, 11, 5, 13);
        break;
    case AppIcon::clock:
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 7);
        p.lineTo(12, 12);
        p.lineTo(15.5, 14);
        break;
    case AppIcon::minus:
        p.moveTo(5, 12);
        p.lineTo(19, 12);
        break;
    case AppIcon::close:
        p.moveTo(6, 6);
        p.lineTo(18, 18);
        p.moveTo(18, 6);
        p.lineTo(6, 18);
        break;
    case AppIcon::paperPlane:
        p.moveTo(21, 3);
        p.lineTo(3, 10.5);
        p.lineTo(10.5, 13.5);
        p.lineTo(13.5, 21);
        p.closeSubpath();
        p.moveTo(10.5, 13.5);
        p.lineTo(21, 3);
        break;
    case AppIcon::ruler:
        p.addRoundedRect(QRectF(2, 8, 20, 8), 1.5, 1.5);
        for (const double x : {6.0, 10.0, 14.0, 18.0}) {
            p.moveTo(x, 8);
            // Every second tick is longer: those at 10 and 18 reach down to 13, the others to 11.
            p.lineTo(x, x == 10.0 || x == 18.0 ? 13 : 11);
        }
        break;
    }
    return p;
}

// The pen of an icon in grid units. The chips' art keeps its own weight
// (1.8 on its 20 grid), the discard button its square ends.
QPen penOf(AppIcon which)
{
    switch (which) {
    case AppIcon::holdBill:
    case AppIcon::heldBills:
    case AppIcon::undo:
    case AppIcon::exchange:
    case AppIcon::percent:
    case AppIcon::bin:
    case AppIcon::sweep:
        // 2.16 units wide on the 24 grid, which gives 1.8 px when the icon is drawn at 20 px.
        return QPen(Qt::black, 1.8 * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    case AppIcon::discard:
        return QPen(Qt::black, 1.8 * 1.2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    default:
        return QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
}

// Black on transparent at exactly the asked size, in device pixels.
QPixmap draw(AppIcon which, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined, so it must be cleared before the strokes go on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale applies to the pen as well, so weight follows size: at 30 px the factor is 1.25
    // and a 2 unit stroke is 2.5 px wide.
    painter.scale(size / 24.0, size / 24.0);
    const QPen pen = penOf(which);
    if (which == AppIcon::alertFilled || which == AppIcon::checkFilled) {
        // A filled disc with the mark cut out of it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(12, 12), 10, 10);
        // Clear mode erases whatever the stroke covers, so the mark becomes a hole showing the
        // background. Painted normally, black on black, it would vanish.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.strokePath(pathOf(which), pen);
        return pixmap;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pathOf(which));
    return pixmap;
}

// Draws each icon at the size it is asked for, so every size is as sharp as
// the grid allows.
class AppIconEngine : public QIconEngine {
public:
    explicit AppIconEngine(AppIcon which) : m_which(which) { }

    // The icon's name is the engine's only state, so a new engine built from it is a full copy.
    // The caller owns it.
    QIconEngine* clone() const override { return new AppIconEngine(m_which); }
    QString key() const override { return QStringLiteral("AppIconEngine"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Icons are square, so the shorter side decides: 40 by 24 gives 24 by 24.
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // At least 1 px, because a pixmap of size 0 is null and cannot be painted on.
        const int side = qMax(1, qMin(size.width(), size.height()));
        QPixmap out = draw(m_which, side);
        // Only the disabled mode looks different; active and selected icons are drawn like normal
        // ones, and the on/off state is ignored.
        if (mode == QIcon::Disabled) {
            // The widget style exists only with a QApplication. Under another kind of application,
            // or none, the cast gives null and the icon stays as drawn.
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                out = app->style()->generatedIconPixmap(QIcon::Disabled, out, &option);
            }
        }
        return out;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is made in device pixels and then marked with the ratio, so it keeps its
        // logical size but stays sharp: a 24 by 24 rect at ratio 1.5 is drawn with 36 by 36
        // pixels.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        QPixmap pm = pixmap(rect.size() * scale, mode, state);
        pm.setDevicePixelRatio(scale);
        const QSize shown = pm.size() / scale;
        // Centres the square in the rect: in 40 by 24 a 24 px icon starts 8 px in from the left.
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2, (rect.height() - shown.height()) / 2), shown), pm);
    }

private:
    AppIcon m_which;
};

// The application's ratio is the highest among its screens, so pixmaps suit the sharpest one.
// Without an application object the scale is 1.
qreal screenScale() { return qGuiApp ? qMax<qreal>(1, qGuiApp->devicePixelRatio()) : 1; }

} // namespace

// The QIcon takes ownership of the engine, so nothing here deletes it.
QIcon appIcon(AppIcon which) { return QIcon(new AppIconEngine(which)); }

QPixmap tinted(const QIcon& icon, const QColor& color, int size)
{
    const qreal scale = screenScale();
    // The size is in logical pixels: 30 at scale 2 asks the icon for 60 by 60 device pixels.
    QPixmap source = icon.pixmap(QSize(size, size), scale);
    // No icon (a text-only button): nothing to paint on.
    if (source.isNull()) {
        return source;
    }
    QPixmap out(source.size());
    // Has to match the source before painting starts, or the copy below would be drawn at a
    // different scale from the pixels it came from.
    out.setDevicePixelRatio(source.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, source);
    // SourceIn puts the colour only where something is already painted and multiplies the
    // opacities, so soft edges stay soft and the source's own colours are lost.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rect counts device pixels but the painter works in logical ones, so above ratio 1 it is
    // larger than the pixmap and gets clipped at its edge.
    painter.fillRect(QRect(QPoint(0, 0), source.size()), color);
    return out;
}

QIcon tintedIcon(const QIcon& icon, const QColor& color, int size)
{
    QIcon out;
    // Holds one fixed picture, so unlike the icon from appIcon() it is not redrawn for other
    // sizes. Only the normal mode is stored; Qt derives the others from it.
    out.addPixmap(tinted(icon, color, size), QIcon::Normal);
    return out;
}

QPixmap filledDot(const QColor& color, int size)
{
    // No pixel ratio is set, so size counts the pixmap's real pixels.
    QPixmap dot(size, size);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, size, size));
    return dot;
}

QPixmap iconTile(const QIcon& icon, const QColor& ink, const QColor& ground, int side, int radius, int glyph)
{
    QPixmap tile(side, side);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(0, 0, side, side), radius, radius);
    // The glyph is centred by whole pixels: side 40 and glyph 22 leave 9 on each side. An empty
    // icon gives a null pixmap, which draws nothing and leaves the plain tile.
    p.drawPixmap((side - glyph) / 2, (side - glyph) / 2, tinted(icon, ink, glyph));
    return tile;
}

} // namespace pos
