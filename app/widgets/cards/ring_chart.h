#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QChart;
class QChartView;
class QPieSeries;
class QWidget;

namespace pos {

// One part of a ring chart.
struct RingPart {
    QString label;
    double value = 0;
    QColor color;
};

// The ring of the summary cards: `series` in `chart` as a full circle with
// no legend, margins or background, shown by a transparent frameless view
// on `parent` (the caller sizes the hole and lays the total over it).
QChartView* ringChartView(QChart* chart, QPieSeries* series, QWidget* parent);

// Puts the parts in the ring, without borders or labels; `empty` draws an
// even neutral track instead (nothing to divide).
void fillRing(QPieSeries* series, const QList<RingPart>& parts, bool empty);

} // namespace pos
