/*
 * Draws a row of labelled segments and reports the one pressed. Measures start unscaled:
 * segmentWidths takes them from the labels, naturalSize adds them up with the border, and scale()
 * gives the factor that fits the allowed width. Painting scales the painter and segmentRect
 * multiplies by the same factor, so presses match what is drawn. A press only calls m_onChanged;
 * the highlight moves when setSelected is called.
 */
#include "widgets/controls/range_toggle.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pos {

namespace {

// Unscaled, and applied on both sides of a label: one 40 wide makes a segment of 40 + 2 * 14 = 68.
constexpr double padX = 14;
constexpr double padY = 8;
constexpr double radius = 8;

} // namespace

RangeToggle::RangeToggle(const QStringList& labels, int selected, std::function<void(int)> onChanged, QWidget* parent) :
    QWidget(parent), m_labels(labels), m_selected(selected), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("rangeToggle"));
    setFont(TextStyle{AppColors::text(), 12.5, 500}.font(font()));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_primary = BrandX::brand(this).primary;
    followBrand(this, [this](const BrandColors& b) {
        m_primary = b.primary;
        update();
    });
}

QList<double> RangeToggle::segmentWidths() const
{
    QList<double> widths;
    for (const QString& label : m_labels) {
        widths << fontMetrics().horizontalAdvance(label) + 2 * padX;
    }
    return widths;
}

QSize RangeToggle::naturalSize() const
{
    double w = 2; // the border
    for (const double s : segmentWidths()) {
        w += s;
    }
    return {qCeil(w), qCeil(fontMetrics().height() + 2 * padY + 2)};
}

void RangeToggle::setSelected(int index)
{
    // The index is not checked; one outside the labels, such as -1, leaves no segment filled.
    m_selected = index;
    update();
}

void RangeToggle::setMaximumDrawWidth(int width)
{
    m_maxWidth = width;
    // The size hint depends on this limit, so the layout must ask for it again.
    updateGeometry();
    update();
}

double RangeToggle::scale() const
{
    const int natural = naturalSize().width();
    // A negative limit, as at the start, means no limit. A natural width of 300 with a limit of
    // 240 gives 0.8.
    if (m_maxWidth < 0 || natural <= m_maxWidth || natural == 0) {
        return 1;
    }
    return qMax(0, m_maxWidth) / double(natural);
}

QSize RangeToggle::sizeHint() const
{
    const QSize n = naturalSize();
    const double s = scale();
    // The width rounds down so it cannot pass the limit; the height rounds up so the lower edge is
    // not cut.
    return {qFloor(n.width() * s), qCeil(n.height() * s)};
}

QRectF RangeToggle::segmentRect(int index) const
{
    const double s = scale();
    const QList<double> widths = segmentWidths();
    double x = 1;
    for (int i = 0; i < index && i < widths.size(); ++i) {
        x += widths[i];
    }
    // An index outside the labels gives a width of zero. With widths 68 and 80 at scale 0.5,
    // segment 1 starts at (1 + 68) * 0.5 = 34.5 and is 40 wide.
    const double w = index >= 0 && index < widths.size() ? widths[index] : 0;
    return {x * s, 1 * s, w * s, (naturalSize().height() - 2) * s};
}

void RangeToggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = scale();
    p.scale(s, s);
    const QSize n = naturalSize();
    // Moved in by half a pixel, so the border's pen, centred on this line, stays inside the
    // widget.
    const QRectF outer = QRectF(0, 0, n.width(), n.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(outer, radius, radius);
    // Saved after the scaling, so restore() drops the clip but keeps the scale for the border.
    p.save();
    p.setClipPath(clip);
    const QList<double> widths = segmentWidths();
    double x = 1;
    for (int i = 0; i < widths.size(); ++i) {
        const QRectF seg(x, 1, widths[i], n.height() - 2);
        const bool on = i == m_selected;
        if (on) {
            // Grown by one to the left, top and bottom to reach beneath the border, which is drawn
            // over it at the end. The clip rounds the outer corners.
            p.fillRect(seg.adjusted(-1, -1, 0, 1), m_primary);
        }
        p.setPen(on ? QColor(Qt::white) : AppColors::text());
        p.drawText(seg, Qt::AlignCenter, m_labels[i]);
        x += widths[i];
    }
    p.restore();
    p.setPen(QPen(AppColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer, radius, radius);
}

void RangeToggle::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        // contains() counts the edges, so a press exactly between two segments goes to the left
        // one.
        if (segmentRect(i).contains(event->position())) {
            if (m_onChanged) {
                m_onChanged(i);
            }
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

} // namespace pos
