/*
 * Turns text into Latin-1 bytes, has zint encode them as vector bars and paints those bars scaled
 * to a box, with the checks made before the painter is touched.
 */
#include "hardware/printer/code128.h"

#include <QPainter>
#include <zint.h>

#include <memory>

namespace pos {

bool drawCode128(QPainter& painter, const QRectF& box, const QString& data)
{
    const QByteArray bytes = data.toLatin1();
    if (bytes.isEmpty() || box.isEmpty()) {
        return false;
    }
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    // Results below ZINT_ERROR are warnings, after which the symbol is still drawn.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        return false;
    }
    const zint_vector* vector = symbol->vector;
    if (vector->width <= 0 || vector->height <= 0) {
        return false;
    }
    // Only the horizontal axis is scaled: 123 units in a box 246 wide give 2 per unit, so a bar at
    // 10 starts 20 from the left.
    const double sx = box.width() / vector->width;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Bars run the full height of the box whatever height the encoder chose.
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next) {
        painter.drawRect(QRectF(box.left() + r->x * sx, box.top(), r->width * sx, box.height()));
    }
    painter.restore();
    return true;
}

} // namespace pos
