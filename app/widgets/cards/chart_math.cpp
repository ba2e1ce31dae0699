/*
 * Holds the arithmetic behind the charts: round axis steps, axis labels and whole percentages, all
 * without state.
 */
#include "widgets/cards/chart_math.h"

#include "utils/fmt.h"

#include <cmath>

namespace pos {

double niceStep(double x)
{
    // Written as a negation so that NaN is caught along with zero and negatives.
    if (!(x > 0) || !std::isfinite(x)) {
        return 1;
    }
    // Finds the power of ten with p <= x < 10p, then the first multiple that covers x: 2300 gives
    // p = 1000 and a step of 2500.
    double p = 1;
    while (x >= 10 * p) {
        p *= 10;
    }
    while (x < p) {
        p /= 10;
    }
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (x <= m * p) {
            return m * p;
        }
    }
    return 10 * p;
}

ChartScale chartScale(const QList<double>& values)
{
    double top = 0;
    bool any = false;
    for (const double v : values) {
        if (std::isfinite(v) && (!any || v > top)) {
            top = v;
            any = true;
        }
    }
    // Four steps must reach the highest value: 9200 gives steps of 2500 and a top of 10000. An
    // empty list gives steps of 1.
    const double step = niceStep(top / 4);
    return {step, 4 * step};
}

QStringList chartAxisLabels(const ChartScale& scale)
{
    QStringList labels;
    for (int i = 0; i <= 4; ++i) {
        labels << Fmt::rupeesCompact(i * scale.step);
    }
    return labels;
}

bool chartShowsMarkers(int pointCount) { return pointCount <= 12; }

int sharePercent(qint64 amountMinor, qint64 totalMinor)
{
    if (totalMinor == 0) {
        return 0;
    }
    // Exact in 128 bits: amount × 100 overflows 64 bits near the paise limits.
    __int128 num = __int128(amountMinor) * 100;
    __int128 den = totalMinor;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const __int128 a = negative ? -num : num;
    // Adding half the divisor rounds halves up on the magnitude: 1 of 8 is 12.5 and becomes 208 /
    // 16 = 13.
    const __int128 rounded = (2 * a + den) / (2 * den);
    return int(negative ? -rounded : rounded);
}

QString sharePercentText(qint64 amountMinor, qint64 totalMinor)
{
    return QString::number(sharePercent(amountMinor, totalMinor)) + QLatin1Char('%');
}

bool trendIsFalling(const QString& trend) { return trend.startsWith(QLatin1Char('-')); }

} // namespace pos
