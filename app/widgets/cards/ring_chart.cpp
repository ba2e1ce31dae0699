/*
 * Builds the chart view for a ring and fills its slices. ringChartView does the setup that stays,
 * while fillRing can be called again with new parts, as it empties the series first.
 */
#include "widgets/cards/ring_chart.h"

#include "theme/app_colors.h"

#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>

namespace pos {

QChartView* ringChartView(QChart* chart, QPieSeries* series, QWidget* parent)
{
    // The chart owns the series from here on.
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins({0, 0, 0, 0});
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    // Qt's zero angle is the top and angles run clockwise.
    series->setPieStartAngle(0);
    series->setPieEndAngle(360);
    series->setPieSize(1.0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

void fillRing(QPieSeries* series, const QList<RingPart>& parts, bool empty)
{
    series->clear();
    if (empty) {
        // A lone slice fills the whole circle whatever its positive value, so 1 will do.
        QPieSlice* track = series->append(QString(), 1);
        track->setBrush(AppColors::border());
        track->setBorderColor(Qt::transparent);
        track->setBorderWidth(0);
        return;
    }
    // Qt divides the circle by each value's share of the sum: 30 and 10 give arcs of 270 and 90
    // degrees.
    for (const RingPart& part : parts) {
        QPieSlice* slice = series->append(part.label, part.value);
        slice->setBrush(part.color);
        slice->setBorderColor(Qt::transparent);
        slice->setBorderWidth(0);
        slice->setLabelVisible(false);
    }
}

} // namespace pos
