/*
 * Lays a label out in printer dots and paints it scaled to the screen. faceOf() places texts and
 * bars once, when the preview is constructed. The view keeps a copy of that face and converts dots
 * to pixels at each paint, so a change of width alters the scale but not the layout. Nothing here
 * changes a face later: another label needs another LabelPreview.
 */
#include "pages/labels/label_preview.h"

#include "hardware/printer/code128.h"
#include "hardware/printer/label_layout.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace pos {

namespace {

constexpr double kPreviewLineHeight = 1.1;
constexpr int kPriceBoxDots = 240;

// The label itself, scaled down to its width when short of room.
class LabelFaceView final : public QWidget {
    Q_OBJECT
public:
    explicit LabelFaceView(const LabelPreview::Face& face, QWidget* parent) : QWidget(parent), m_face(face)
    {
        setObjectName(QStringLiteral("labelPreviewFace"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Lets a layout take the height from heightForWidth(), so a narrower label also becomes
        // lower.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override { return full(); }
    QSize minimumSizeHint() const override { return {40, heightForWidth(40)}; }
    bool hasHeightForWidth() const override { return true; }
    // Dividing by kPxPerDot gives the share of full size. A label 400 dots wide is 250 pixels at
    // full size; at width 125 the scale is 0.3125, half of 0.625, so the height is halved too.
    int heightForWidth(int width) const override { return qCeil(full().height() * scaleFor(width) / LabelPreview::kPxPerDot); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double scale = scaleFor(width());
        const double px = scale / LabelPreview::kPxPerDot; // the fit, 1 at full size
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF shown(m_face.dots.width() * scale, m_face.dots.height() * scale);
        const QRectF box(QPointF((width() - shown.width()) / 2, 0), shown);
        p.setPen(QPen(AppColors::border(), 1));
        p.setBrush(Qt::white);
        // Drawn before the painter is scaled, so the border stays one pixel wide at every size.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4 * px, 4 * px);
        p.save();
        p.setClipRect(box);
        p.translate(box.topLeft());
        // From here on one unit is one dot, and the boxes of the face can be used as they stand.
        p.scale(scale, scale);
        p.setPen(Qt::black);
        for (const LabelPreview::TextItem& item : m_face.texts) {
            QFont font = this->font();
            // The painter scales fonts as well, so the size is given in dots: 8 / 0.625 = 12.8,
            // rounded to 13, which shows as about 8 pixels at full size. Qt accepts no pixel size
            // below 1.
            font.setPixelSize(qMax(1, qRound(item.points / LabelPreview::kPxPerDot)));
            font.setWeight(QFont::Weight(item.weight));
            p.setFont(font);
            p.save();
            // Cuts a long text at its own box while keeping the label's clip; restore() lifts it
            // for the next text.
            p.setClipRect(item.box, Qt::IntersectClip);
            p.drawText(item.box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, item.text);
            p.restore();
        }
        drawCode128(p, QRectF(m_face.bars), m_face.barcode);
        p.restore();
    }

private:
    QSize full() const
    {
        return QSize(qCeil(m_face.dots.width() * LabelPreview::kPxPerDot), qCeil(m_face.dots.height() * LabelPreview::kPxPerDot));
    }
    // Never enlarged past full size.
    double scaleFor(int width) const
    {
        // Keeps a face without width from dividing by zero.
        const int dots = qMax(1, m_face.dots.width());
        return qMin(LabelPreview::kPxPerDot, double(width) / dots);
    }

    LabelPreview::Face m_face;
};

} // namespace

LabelPreview::Face LabelPreview::faceOf(const QString& storeName, const LabelSize& size, const LabelLine& line)
{
    const std::optional<QString> price = line.priceText();
    const LabelLayout layout(size, price.has_value());
    const int center = layout.centerX();
    Face face;
    face.dots = QSize(layout.widthDots, layout.heightDots);
    const auto item = [&](const QString& text, int top, double points, int weight, int centeredOn) {
        // A text centred elsewhere than on the label, such as a price beside the bars, gets a box
        // of fixed width.
        const int width = centeredOn == center ? layout.usableWidth : kPriceBoxDots;
        // Height in dots, rounded up: 9.5 / 0.625 = 15.2, times 1.1 is 16.72, so 17.
        const int height = qCeil(points / kPxPerDot * kPreviewLineHeight);
        face.texts.append(TextItem{text, QRect(centeredOn - width / 2, top, width, height), points, weight});
    };
    item(storeName, 10, 8, 700, center);
    item(line.shortName(size), 30, 9.5, 400, center);
    item(line.barcode, layout.barcodeTextY, 7.5, 400, center);
    if (price) {
        item(*price, layout.priceY, layout.priceBeside ? 18 : 13, 800, layout.priceCenterX());
    }
    const int bars = layout.barcodeWidth(line.barcode);
    face.barcode = line.barcode;
    face.bars = QRect(center - bars / 2, 56, bars, layout.barcodeHeight);
    return face;
}

LabelPreview::LabelPreview(const QString& storeName, const LabelSize& size, const LabelLine& line, QWidget* parent) :
    QWidget(parent), m_face(faceOf(storeName, size, line))
{
    setObjectName(QStringLiteral("labelPreview"));
    auto* column = bareColumn(this, 8);
    auto* caption = new QLabel(QStringLiteral("Label preview · ") + size.label(), this);
    caption->setObjectName(QStringLiteral("labelPreviewCaption"));
    AppTextStyles::muted().withSize(12).applyTo(caption);
    column->addWidget(caption);
    column->addWidget(new LabelFaceView(m_face, this));
}

} // namespace pos

#include "label_preview.moc"
