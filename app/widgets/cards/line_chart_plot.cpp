/*
 * Draws a series as a filled line over a grid and moves the line when the data change. setSeries
 * keeps what is on screen as the starting state, stores the new data and restarts an animation
 * from 0 to 1; paintEvent blends start and target by that progress. The line, the vertical grid,
 * the bottom labels and the hover test all take their x from mapped, so they stay aligned. Mouse
 * moves choose a point index, which paintEvent marks with a guide line and a value tip.
 */
#include "widgets/cards/line_chart_plot.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace pos {

LineChartPlot::LineChartPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lineChartPlot"));
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(labelRowHeight + 40);
    m_animation.setDuration(150);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    m_primary = BrandX::brand(this).primary;
    followBrand(this, [this](const BrandColors& b) {
        m_primary = b.primary;
        update();
    });
}

// Replaces the data. The starting values and top are worked out first, because they read the old
// targets that are overwritten further down. A point halfway from 100 to 200 is at 150 and starts
// its next move there.
void LineChartPlot::setSeries(const QList<double>& values, const QStringList& labels)
{
    // Start from where the line stands now, so a change mid-move stays smooth.
    QList<double> shown;
    const double t = m_progress;
    for (int i = 0; i < values.size(); ++i) {
        // A position the old series did not have starts at 0, so extra points rise from the axis.
        // The starting list ends up as long as the new values.
        const double to = i < m_values.size() ? m_values[i] : 0;
        const double from = i < m_from.size() ? m_from[i] : to;
        shown << from + (to - from) * t;
    }
    // The first data has nothing to move from.
    const double shownTop = m_values.isEmpty() ? chartScale(values).top : m_fromTop + (scale().top - m_fromTop) * t;
    m_from = shown;
    m_fromTop = shownTop;
    // A plot that was emptied counts as new again once that animation has ended; before then, new
    // data still move in.
    const bool first = m_values.isEmpty() && m_progress >= 1;
    m_values = values;
    m_labels = labels;
    // The index belonged to the old series; the next mouse move finds a point again.
    m_hover.reset();
    m_animation.stop();
    if (first) {
        // Nothing was drawn yet, so there is nothing to move from.
        m_from = values;
        m_fromTop = scale().top;
        m_progress = 1;
    } else {
        m_progress = 0;
        m_animation.start();
    }
    update();
}

// Filled up with empty texts to the number of values, so paintEvent can index it by point without
// a check.
QStringList LineChartPlot::pointLabels() const
{
    QStringList out;
    for (int i = 0; i < m_values.size(); ++i) {
        out << (i < m_labels.size() ? m_labels[i] : QString());
    }
    return out;
}

QRectF LineChartPlot::plotRect() const
{
    // Half a caption line above the top, so the top label is not cut.
    const double top = fontMetrics().height() / 2.0 + 2;
    // The limits at 0 keep the rectangle from turning inside out when the widget is smaller than
    // its label areas.
    return QRectF(labelColumnWidth, top, qMax(0, width() - labelColumnWidth - 8), qMax(0.0, height() - labelRowHeight - top));
}

// Spreads the points evenly from edge to edge: index 1 of 5 is a quarter of the way across. A
// value of 300 under a top of 400 lies three quarters up. Values outside the scale are held at its
// edges and non-finite ones at the bottom; top must be above zero, as it is the divisor.
QPointF LineChartPlot::mapped(int index, double value, double top, int count) const
{
    const QRectF r = plotRect();
    // A single point has an x axis from 0 to 0: it stands in the middle.
    const double x = count <= 1 ? r.center().x() : r.left() + r.width() * index / double(count - 1);
    const double clamped = std::isfinite(value) ? qBound(0.0, value, top) : 0.0;
    return {x, r.bottom() - r.height() * clamped / top};
}

// Uses the final values and scale even during a move. The x does not depend on either, so
// pointNear is right throughout the animation.
QPointF LineChartPlot::pointAt(int index) const
{
    return mapped(index, m_values.value(index), scale().top, int(m_values.size()));
}

std::optional<int> LineChartPlot::pointNear(double x) const
{
    std::optional<int> best;
    // Just over 10, so that with the strict comparison a point exactly 10 px away still counts.
    // Between two equally near points the earlier one wins.
    double bestDistance = 10.0001;
    for (int i = 0; i < m_values.size(); ++i) {
        const double d = std::abs(pointAt(i).x() - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void LineChartPlot::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> near = pointNear(event->position().x());
    // Repaints only when the nearest point changes, not on each mouse move.
    if (near != m_hover) {
        m_hover = near;
        update();
    }
}

void LineChartPlot::leaveEvent(QEvent*)
{
    if (m_hover) {
        m_hover.reset();
        update();
    }
}

void LineChartPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = plotRect();
    const ChartScale s = scale();
    const int n = int(m_values.size());
    const TextStyle caption = AppTextStyles::caption();
    p.setFont(caption.font(font()));

    // Grid and left labels; the labels are those of the final scale.
    const QStringList yLabels = chartAxisLabels(s);
    for (int i = 0; i <= 4; ++i) {
        // The half pixel puts the 1 px line in the middle of a pixel row; on a whole coordinate
        // antialiasing would smear it over two.
        const double y = std::round(r.bottom() - r.height() * i / 4.0) + 0.5;
        p.setPen(QPen(AppColors::border(), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(caption.color);
        p.drawText(QRectF(0, y - 10, labelColumnWidth - labelGap, 20), Qt::AlignRight | Qt::AlignVCenter, yLabels[i]);
    }
    // Vertical grid lines every few points, never more than about one per 60 px.
    if (n > 1) {
        // With 31 points over 600 px there is room for 10 steps, so ceil(30 / 10) draws every
        // third point. The inner minimum of 1 avoids dividing by zero in a very narrow plot.
        const int every = qMax(1, int(std::ceil((n - 1) / qMax(1.0, r.width() / 60.0))));
        p.setPen(QPen(AppColors::border(), 1));
        for (int i = 0; i < n; i += every) {
            const double x = std::round(mapped(i, 0, s.top, n).x()) + 0.5;
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
    }
    // Bottom labels at every position that has one.
    p.setPen(caption.color);
    const QStringList xLabels = pointLabels();
    for (int i = 0; i < n; ++i) {
        if (xLabels[i].isEmpty()) {
            continue;
        }
        const double x = mapped(i, 0, s.top, n).x();
        const double w = p.fontMetrics().horizontalAdvance(xLabels[i]) + 2;
        // Centred under its point, but kept inside the widget at the ends.
        const double left = qBound(0.0, x - w / 2, qMax(0.0, width() - w));
        p.drawText(
            QRectF(left, r.bottom() + labelGap, w, labelRowHeight - labelGap), Qt::AlignHCenter | Qt::AlignTop, xLabels[i]);
    }
    if (n == 0) {
        return; // a range without values: the empty axis
    }

    const double t = m_progress;
    // The top moves along with the values, so a change of scale does not make the line jump,
    // although the axis labels already show the new scale.
    const double top = m_fromTop + (s.top - m_fromTop) * t;
    QList<QPointF> points;
    for (int i = 0; i < n; ++i) {
        const double from = i < m_from.size() ? m_from[i] : m_values[i];
        points << mapped(i, from + (m_values[i] - from) * t, top, n);
    }
    QPainterPath line(points.first());
    for (int i = 1; i < n; ++i) {
        line.lineTo(points[i]);
    }
    // The line is carried down to the axis at both ends to form the filled shape.
    QPainterPath area = line;
    area.lineTo(points.last().x(), r.bottom());
    area.lineTo(points.first().x(), r.bottom());
    area.closeSubpath();
    // The gradient spans the plot rather than the line's own height, so a given height has the
    // same tint for any data.
    QLinearGradient fade(0, r.top(), 0, r.bottom());
    fade.setColorAt(0, AppColors::withAlpha(m_primary, 0.25));
    fade.setColorAt(1, AppColors::withAlpha(m_primary, 0.02));
    p.fillPath(area, fade);
    p.setPen(QPen(m_primary, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    if (chartShowsMarkers(n)) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(m_primary);
        for (const QPointF& pt : points) {
            p.drawEllipse(pt, 4, 4);
        }
    }

    // The mark follows the moving point, while the text gives the final value.
    if (m_hover && *m_hover < n) {
        const QPointF pt = points[*m_hover];
        p.setPen(QPen(AppColors::withAlpha(m_primary, 0.5), 1, Qt::DashLine));
        p.drawLine(QPointF(pt.x(), r.top()), QPointF(pt.x(), r.bottom()));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(m_primary);
        p.drawEllipse(pt, 6, 6);
        QFont tipFont = font();
        tipFont.setPixelSize(12);
        tipFont.setWeight(QFont::DemiBold);
        p.setFont(tipFont);
        const QString text = Fmt::rupeesShort(m_values[*m_hover]);
        const QFontMetrics fm(tipFont);
        QRectF tip(0, 0, fm.horizontalAdvance(text) + 16, fm.height() + 8);
        tip.moveCenter(QPointF(pt.x(), pt.y() - 14 - tip.height() / 2));
        // Above the point by default, else below. A point at y 30 with a tip 24 high would put its
        // top at -8, so it moves to 44.
        if (tip.top() < 0) {
            tip.moveTop(pt.y() + 14);
        }
        tip.moveLeft(qBound(0.0, tip.left(), qMax(0.0, width() - tip.width())));
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(AppColors::text(), 0.9));
        p.drawRoundedRect(tip, 6, 6);
        p.setPen(Qt::white);
        p.drawText(tip, Qt::AlignCenter, text);
    }
}

} // namespace pos
