#pragma once

#include "hardware/printer/label_size.h"

#include <QString>

namespace pos {

// Modules of a Code 128 symbol that takes set C for runs of digits and set B
// otherwise; an estimate to place and size the bars, never to draw them.
int code128Modules(const QString& value);

// The one label face every output draws (commands, PDF, preview), in dots
// of an 8-per-millimetre grid: title at y 10, name at 30, barcode at 56,
// the barcode text under it and the price under it or beside it.
struct LabelLayout {
    LabelLayout(const LabelSize& size, bool hasPrice);

    int widthDots = 0;
    int heightDots = 0;
    // A wide label with a price sets the price right of the barcode.
    bool priceBeside = false;
    int usableWidth = 0;
    int barcodeHeight = 0;
    int barcodeTextY = 0;
    int priceY = 0;

    int centerX() const { return usableWidth / 2 + 12; }
    int priceCenterX() const { return priceBeside ? widthDots - 132 : centerX(); }
    // Characters of the name that fit; a longer name is shortened.
    int nameChars() const;
    // The bars at 2 dots per module, never wider than the usable width.
    int barcodeWidth(const QString& value) const;
};

} // namespace pos
