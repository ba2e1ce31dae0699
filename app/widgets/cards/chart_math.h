#pragma once

#include "models/payment_share.h"

#include <QList>
#include <QString>

namespace pos {

// The y scale of a money line chart: 0 to four steps.
struct ChartScale {
    double step = 1;
    double top = 4;

    bool operator==(const ChartScale&) const = default;
};

// The smallest m × 10^k (m one of 1, 2, 2.5, 5, 10) not less than x; 1 for
// zero, negative or non-finite x.
double niceStep(double x);
// Four nice steps that cover the largest value. No values (or none above
// zero) gives the 0..4 axis, so an empty range still draws its grid.
ChartScale chartScale(const QList<double>& values);
// The left-axis texts, from 0 up to the top, one per step.
QStringList chartAxisLabels(const ChartScale& scale);
// Markers crowd a long series, so they only mark up to a dozen points.
bool chartShowsMarkers(int pointCount);

// A share of the total in whole percent, halves away from zero. A zero total
// (a day with no takings yet) gives 0 rather than a division by zero.
int sharePercent(qint64 amountMinor, qint64 totalMinor);
// "60%".
QString sharePercentText(qint64 amountMinor, qint64 totalMinor);

// A trend is falling only when its text starts with a hyphen-minus; "0%"
// and "+3" read as rising.
bool trendIsFalling(const QString& trend);

} // namespace pos
