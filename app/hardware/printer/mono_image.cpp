/*
 * Packs RGBA pixels into a 1-bit raster, starting from all white and setting a bit for each dark,
 * opaque enough pixel.
 */
#include "hardware/printer/mono_image.h"

namespace pos {

MonoImage monoFromRgba(const QByteArray& rgba, int width, int height)
{
    MonoImage image;
    image.width = qMax(0, width);
    image.height = qMax(0, height);
    const int stride = image.bytesPerRow();
    image.bytes = QByteArray(qsizetype(stride) * image.height, '\0');
    const auto* px = reinterpret_cast<const uchar*>(rgba.constData());
    // Rounds down, so a cut-off last pixel is never read.
    const qsizetype pixels = rgba.size() / 4;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const qsizetype i = qsizetype(y) * image.width + x;
            if (i >= pixels)
                return image;
            const uchar* p = px + i * 4;
            // 0.299 R + 0.587 G + 0.114 B < 128, in whole numbers.
            const bool dark = 299 * p[0] + 587 * p[1] + 114 * p[2] < 128'000;
            // For x = 10 this sets mask 0x20 (0x80 shifted by 2) in the row's second byte.
            if (p[3] >= 128 && dark)
                image.bytes[qsizetype(y) * stride + x / 8]
                    = char(uchar(image.bytes[qsizetype(y) * stride + x / 8]) | (0x80 >> (x % 8)));
        }
    }
    return image;
}

} // namespace pos
