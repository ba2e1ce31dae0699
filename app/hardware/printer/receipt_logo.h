#pragma once

#include "hardware/printer/mono_image.h"

#include <QCoroTask>
#include <QSize>
#include <QString>

#include <optional>

class QImage;

namespace pos {

// The largest logo row count, so a tall logo does not eat the roll.
inline constexpr int kMaxLogoRows = 160;

// The raster size of a logo of `image` pixels: at most `maxWidth` dots wide
// (never enlarged) and kMaxLogoRows high, aspect kept, the width rounded up
// to whole bytes. Empty when nothing printable is left.
QSize receiptLogoRaster(QSize image, int maxWidth);

// The shop logo as printer dots; none for a null image.
std::optional<MonoImage> receiptLogoFromImage(const QImage& image, int maxWidth);

// Reads and converts the logo file; none when it is missing, unreadable or
// not an image. Runs the decoding on a worker.
QCoro::Task<std::optional<MonoImage>> loadReceiptLogo(QString path, int maxWidth);

} // namespace pos
