#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace pos {

// The shop logo as the screens draw it. The image's size is read from its
// header before anything is decoded, and a picture larger than a logo is
// refused: a few bytes can claim 100,000 pixels a side.
class BrandLogoImage {
public:
    static constexpr int kMaxSide = 4096;

    // The picture, scaled to fit `box` by `mode` when a box is given; null
    // when it is not an image or is larger than kMaxSide a side. Runs on
    // the calling thread: on a worker only.
    static QImage decode(QIODevice& device, QSize box = {}, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
    static QImage decode(const QByteArray& bytes, QSize box = {}, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

    // The cached logo file at `path` scaled to `box` (device pixels), decoded
    // once on a worker. The last few results are kept, so a screen built
    // again, or a terminal row that changed elsewhere, costs no decoding.
    static QCoro::Task<QImage> load(QString path, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
};

} // namespace pos
