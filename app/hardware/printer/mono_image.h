#pragma once

#include <QByteArray>

namespace pos {

// A 1-bit raster for the printer: rows from the top, (width + 7) div 8
// bytes per row, the most significant bit the leftmost dot, 1 = black.
struct MonoImage {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    int bytesPerRow() const { return (width + 7) / 8; }

    friend bool operator==(const MonoImage&, const MonoImage&) = default;
};

// RGBA pixels (4 bytes each, rows from the top) to black and white: a dot is
// black when it is at least half opaque and its luma is below 128. Pixels
// missing from a short buffer stay white.
MonoImage monoFromRgba(const QByteArray& rgba, int width, int height);

} // namespace pos
