#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace pos {

// Draws the bars of a Code 128 symbol of `data` (code sets A, B and C as the
// encoder picks), black, stretched to fill `box`, without the human-readable
// line. False when the data cannot be encoded; nothing is drawn then.
bool drawCode128(QPainter& painter, const QRectF& box, const QString& data);

} // namespace pos
