#pragma once

#include "widgets/cards/chart_math.h"

#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

namespace pos {

// The plot of one money series: the axis from 0 to four nice steps with
// compact rupee labels at the left, the point labels below, the line over a
// fading fill, markers on short series and the value of the point under the
// pointer. Drawn here rather than by Qt Charts, whose axes cannot write one
// text per step in a fixed label column nor leave positions unlabelled.
class LineChartPlot : public QWidget {
    Q_OBJECT
public:
    explicit LineChartPlot(QWidget* parent = nullptr);

    // New data; the line moves to it over 150 ms.
    void setSeries(const QList<double>& values, const QStringList& labels);

    QList<double> values() const { return m_values; }
    ChartScale scale() const { return chartScale(m_values); }
    QStringList axisLabels() const { return chartAxisLabels(scale()); }
    // The bottom text at each position: the given label, or nothing past the
    // end of the list.
    QStringList pointLabels() const;
    bool showsMarkers() const { return !m_values.isEmpty() && chartShowsMarkers(int(m_values.size())); }
    std::optional<int> hovered() const { return m_hover; }

    // The plot area inside the label column and row.
    QRectF plotRect() const;
    // Where point `index` stands for the final data.
    QPointF pointAt(int index) const;
    // The point nearest in x within 10 pixels, if any.
    std::optional<int> pointNear(double x) const;

    static constexpr int labelColumnWidth = 52;
    static constexpr int labelRowHeight = 28;
    static constexpr int labelGap = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF mapped(int index, double value, double top, int count) const;

    QList<double> m_values;
    QStringList m_labels;
    // What the line is drawn from while it moves to the new data.
    QList<double> m_from;
    double m_fromTop = 4;
    double m_progress = 1;
    QVariantAnimation m_animation;
    std::optional<int> m_hover;
    QColor m_primary;
};

} // namespace pos
