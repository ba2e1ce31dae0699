#pragma once

#include "features/receipts/receipt_item.h"

#include <QFont>
#include <QImage>
#include <QList>

class QPainter;

namespace pos {

// How a laid-out roll receipt is drawn; the roll PDF and the on-screen
// preview differ only in these. Lengths, font sizes included, are in the
// painter's device units.
struct RollStyle {
    QFont font; // fixed-pitch; its size is set from fontSize
    double fontSize = 12;
    double lineHeight = 1.25; // of the font size
    double logoBox = 0; // room an RLogo takes; 0 draws nothing for it
    double logoHeight = 0; // the image's height inside that room
    QImage logo; // null draws no logo (its room stays when logoBox > 0)
    double barcodeWidth = 0;
    double barcodeHeight = 0;
    double barcodeAbove = 0;
    double barcodeBelow = 0;

    // The fixed-pitch font of the bills: Courier's metrics, from the URW
    // fonts installed with the till so the layout is the same on every PC.
    static QFont courier();
};

double rollItemHeight(const RItem& item, const RollStyle& style);
double rollContentHeight(const QList<RItem>& items, const RollStyle& style);

// Draws the items down from `top`, each across [left, left + width]. Lines
// are never wrapped; a longer one is clipped at the paper's edge.
void paintRoll(
    QPainter& painter, double left, double top, double width, const QList<RItem>& items, int chars, const RollStyle& style);

} // namespace pos
