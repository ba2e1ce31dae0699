#include "features/branding/brand_logo_image.h"

#include "utils/work_pool.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>

namespace pos {

namespace {

// One decoded and scaled logo, and what it was made from.
struct Kept {
    QString path;
    QDateTime modified;
    qint64 bytes = 0;
    QSize box;
    Qt::AspectRatioMode mode = Qt::KeepAspectRatio;
    QImage image;

    bool sameAs(const Kept& other) const
    {
        return path == other.path && modified == other.modified && bytes == other.bytes && box == other.box && mode == other.mode;
    }
};

// The sidebar and the sign-in header ask for their own sizes: a few kept
// results cover both. Touched on the screen's thread only.
constexpr qsizetype kKept = 4;
QList<Kept>& kept()
{
    static QList<Kept> results;
    return results;
}

} // namespace

QImage BrandLogoImage::decode(QIODevice& device, QSize box, Qt::AspectRatioMode mode)
{
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // From the header alone: nothing is decoded yet.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide) {
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return {};
    }
    if (box.isValid() && !box.isEmpty()) {
        image = image.scaled(box, mode, Qt::SmoothTransformation);
    }
    return image;
}

QImage BrandLogoImage::decode(const QByteArray& bytes, QSize box, Qt::AspectRatioMode mode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    return decode(buffer, box, mode);
}

QCoro::Task<QImage> BrandLogoImage::load(QString path, QSize box, Qt::AspectRatioMode mode)
{
    const QFileInfo info(path);
    Kept wanted{path, info.lastModified(), info.size(), box, mode, {}};
    for (const Kept& k : kept()) {
        if (k.sameAs(wanted)) {
            QImage image = k.image;
            co_return image;
        }
    }
    const auto job = [path, box, mode] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QImage();
        }
        return decode(file, box, mode);
    };
    QCoro::Task<QImage> reading = WorkPool::interactive().run(job);
    QImage image = co_await std::move(reading);
    // A file that could not be opened is tried again next time.
    if (info.exists()) {
        wanted.image = image;
        QList<Kept>& all = kept();
        all.prepend(std::move(wanted));
        while (all.size() > kKept) {
            all.removeLast();
        }
    }
    co_return image;
}

} // namespace pos
