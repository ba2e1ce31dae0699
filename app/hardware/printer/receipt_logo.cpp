/*
 * Turns a logo file into printer dots: a worker decodes the image, the raster size is worked out,
 * and the scaled pixels are packed for the black-and-white conversion. A step that yields nothing
 * usable ends in no logo.
 */
#include "hardware/printer/receipt_logo.h"

#include "utils/work_pool.h"

#include <QImage>
#include <QImageReader>

namespace pos {

namespace {

// a × b ÷ c rounded to the nearest whole number, halves up (all positive).
qint64 scaledRounded(qint64 a, qint64 b, qint64 c) { return (2 * a * b + c) / (2 * c); }

std::optional<MonoImage> readLogo(const QString& path, int maxWidth)
{
    QImageReader reader(path); // the first frame of an animation
    const QImage image = reader.read();
    return receiptLogoFromImage(image, maxWidth);
}

} // namespace

QSize receiptLogoRaster(QSize image, int maxWidth)
{
    if (image.width() < 1 || image.height() < 1 || maxWidth < 1)
        return {};
    // A 300 × 600 image at 288 dots would be 576 rows high, so the row limit takes over and gives
    // 80 × 160.
    qint64 width = qMin(maxWidth, image.width());
    qint64 height = scaledRounded(image.height(), width, image.width());
    if (height > kMaxLogoRows) {
        width = scaledRounded(image.width(), kMaxLogoRows, image.height());
        height = kMaxLogoRows;
    }
    // Rounding can leave nothing of a very thin image: 1000 × 1 at 288 dots has height 0.
    if (width < 1 || height < 1)
        return {};
    // Widened last, so 100 dots become 104, or 13 bytes.
    return QSize(int((width + 7) / 8 * 8), int(height));
}

std::optional<MonoImage> receiptLogoFromImage(const QImage& image, int maxWidth)
{
    if (image.isNull())
        return std::nullopt;
    const QSize raster = receiptLogoRaster(image.size(), maxWidth);
    if (raster.isEmpty())
        return std::nullopt;
    const QImage scaled
        = image.scaled(raster, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGBA8888);
    // A failed scaling gives a null image, whose rows must not be read below.
    if (scaled.size() != raster)
        return std::nullopt;
    QByteArray rgba;
    rgba.reserve(qsizetype(raster.width()) * raster.height() * 4);
    for (int y = 0; y < raster.height(); ++y)
        rgba.append(reinterpret_cast<const char*>(scaled.constScanLine(y)), qsizetype(raster.width()) * 4);
    return monoFromRgba(rgba, raster.width(), raster.height());
}

QCoro::Task<std::optional<MonoImage>> loadReceiptLogo(QString path, int maxWidth)
{
    const auto read = [path, maxWidth] { return readLogo(path, maxWidth); };
    QCoro::Task<std::optional<MonoImage>> reading = WorkPool::interactive().run(read);
    std::optional<MonoImage> logo = co_await std::move(reading);
    co_return logo;
}

} // namespace pos
