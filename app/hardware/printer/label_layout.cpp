/*
 * Computes where things go on a label, in dots, and estimates the width of its Code 128 bars. The
 * constructor derives the measures once from the size and the presence of a price; the name and
 * barcode limits are then read from the usable width.
 */
#include "hardware/printer/label_layout.h"

#include <algorithm>
#include <cmath>

namespace pos {

int code128Modules(const QString& value)
{
    enum class Set { none, b, c };
    const qsizetype n = value.size();
    qint64 symbols = 0;
    Set set = Set::none;
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = 0;
        while (i + run < n && value[i + run] >= u'0' && value[i + run] <= u'9') {
            ++run;
        }
        const bool whole = i == 0 && run == n && run % 2 == 0;
        // "12345" takes set C for 1234 (2 symbols), then a switch and a set B symbol for the 5, 4
        // in all.
        if (run >= 4 || whole) {
            symbols += run / 2 + (set == Set::b ? 1 : 0);
            i += run - run % 2;
            set = Set::c;
        } else {
            symbols += 1 + (set == Set::c ? 1 : 0);
            // A surrogate pair is one character of the value.
            i += value[i].isHighSurrogate() && i + 1 < n && value[i + 1].isLowSurrogate() ? 2 : 1;
            set = Set::b;
        }
    }
    // 11 modules a symbol, plus start (11), check (11) and stop (13): "1234" gives 2 * 11 + 35 =
    // 57.
    return int(std::min<qint64>(symbols * 11 + 35, 1 << 30));
}

LabelLayout::LabelLayout(const LabelSize& size, bool hasPrice) :
    widthDots(int(std::round(size.widthMm * 8))),
    heightDots(int(std::round(size.heightMm * 8))),
    priceBeside(hasPrice && size.widthMm >= 70)
{
    // Leaves 12 dots at each side. A 50 x 25 mm label with a price is 400 x 200 dots: usable width
    // 376, bars 64 high, their text at 126, price at 146.
    usableWidth = widthDots - 24 - (priceBeside ? 240 : 0);
    barcodeHeight = std::clamp(hasPrice && !priceBeside ? heightDots - 136 : heightDots - 110, 32, 600);
    barcodeTextY = barcodeHeight + 62;
    priceY = priceBeside ? int(std::round((heightDots - 32) / 2.0)) : barcodeHeight + 82;
}

int LabelLayout::nameChars() const { return std::clamp(usableWidth / 12 - 1, 8, 80); }

int LabelLayout::barcodeWidth(const QString& value) const
{
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    return std::clamp(2 * code128Modules(value), 0, std::max(usableWidth, 0));
}

} // namespace pos
