/*
 * Turns the dashboard's raw figures into what is displayed: changes against yesterday, chart
 * ranges with their axis labels, bill times and the wording of the sync state. Money comes in
 * minor units, a hundred to the rupee. salesRanges() pairs rupeesOf() with axisLabels() for each
 * range, and dates become text through formatted(). An empty result from salesChange() or
 * countChange() means that there is no change to print.
 */
#include "pages/dashboard/dashboard_rules.h"

#include "utils/fmt.h"

#include <QLocale>
#include <cmath>

namespace pos {

namespace {

// Fixed English names whatever the PC's language.
QString formatted(const QDateTime& at, const QString& pattern) { return QLocale::c().toString(at.toLocalTime(), pattern); }

QString bills(qint64 n) { return QString::number(n) + (n == 1 ? QStringLiteral(" bill") : QStringLiteral(" bills")); }

} // namespace

// The caller must keep b from being zero, as salesChange() does. 1500 against 1200 gives "+25%". A
// drop brings its own minus sign, and a change that rounds to zero, such as 1001 against 1000,
// reads "0%" without a sign.
QString percentChange(qint64 a, qint64 b)
{
    const double exact = double(a - b) * 100.0 / double(b);
    const qint64 p = qint64(std::round(exact));
    return (p >= 1 ? QStringLiteral("+") : QString()) + QString::number(p) + QLatin1Char('%');
}

std::optional<QString> salesChange(qint64 todayMinor, qint64 yesterdayMinor)
{
    if (yesterdayMinor >= 1 && todayMinor != yesterdayMinor) {
        return percentChange(todayMinor, yesterdayMinor);
    }
    // A percentage of zero does not exist, so after a day without sales the gain is given as an
    // amount.
    if (yesterdayMinor == 0 && todayMinor >= 1) {
        return QStringLiteral("+") + Fmt::rupeesCompact(double(todayMinor) / 100.0);
    }
    return std::nullopt;
}

std::optional<QString> countChange(qint64 a, qint64 b)
{
    if (a == b) {
        return std::nullopt;
    }
    // A negative difference carries its own minus: 5 against 3 gives "+2", 3 against 5 gives "-2".
    return a > b ? QStringLiteral("+") + QString::number(a - b) : QString::number(a - b);
}

QList<double> rupeesOf(const QList<SalesPoint>& points)
{
    QList<double> out;
    out.reserve(points.size());
    for (const SalesPoint& p : points) {
        out << double(p.salesMinor) / 100.0;
    }
    return out;
}

QStringList axisLabels(const QList<SalesPoint>& points, const QString& pattern, int every)
{
    QStringList out;
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counted from the end, so the newest point always has a label: 30 points with every = 3
        // are labelled at 2, 5 and so on up to 29. The others get an empty string, which keeps one
        // label per point. `every` must not be zero.
        out << ((n - 1 - i) % every == 0 ? formatted(points[i].date, pattern) : QString());
    }
    return out;
}

QList<ChartRange> salesRanges(const DashboardData& data)
{
    // The last seven days, or all of them when there are fewer: 30 points start at index 23, while
    // 5 would give -2 and are held at 0.
    const QList<SalesPoint> week = data.daily.mid(std::max<qsizetype>(0, data.daily.size() - 7));
    const auto range
        = [](const QString& label, const QString& subtitle, const QList<SalesPoint>& points, const QString& pattern, int every) {
              return ChartRange{label, subtitle, rupeesOf(points), axisLabels(points, pattern, every)};
          };
    return {
        range(QStringLiteral("7 Days"), QStringLiteral("Daily sales for the last 7 days"), week, QStringLiteral("d MMM"), 1),
        range(QStringLiteral("30 Days"), QStringLiteral("Daily sales for the last 30 days"), data.daily, QStringLiteral("d"), 3),
        range(QStringLiteral("3 Months"), QStringLiteral("Weekly sales for the last 12 weeks"), data.weekly,
            QStringLiteral("d MMM"), 2),
        range(QStringLiteral("1 Year"), QStringLiteral("Monthly sales for the last 12 months"), data.monthly,
            QStringLiteral("MMM"), 1),
    };
}

QString billTime(const QDateTime& placedAt, const QDate& date)
{
    return formatted(placedAt, placedAt.date() == date ? QStringLiteral("h:mm AP") : QStringLiteral("d MMM, h:mm AP"));
}

SyncInsightView syncInsightView(const SyncInsightFacts& f)
{
    SyncInsightView v;
    // Needs both: figures that did not come from the server get the offline wording even while
    // sync is up.
    v.online = !f.syncOffline && f.fromServer;
    if (v.online) {
        const QString branch = f.branchName.isEmpty() ? QStringLiteral("this branch") : f.branchName;
        v.status = QStringLiteral("Online");
        v.headline = QStringLiteral("Connected to Torv Shop backend");
        v.text = QStringLiteral("Showing all of ") + branch + QStringLiteral(": every till and online order.");
    } else {
        v.status = QStringLiteral("Offline");
        v.headline = QStringLiteral("No connection to the Torv Shop backend");
        v.text = QStringLiteral("Showing this terminal's bills only. Bills are kept and uploaded when the connection is back.");
    }
    v.products = QString::number(f.products) + QStringLiteral(" in the catalog");
    v.stock = f.lastSyncAt ? QStringLiteral("Updated ") + formatted(*f.lastSyncAt, QStringLiteral("d MMM, h:mm AP"))
                           : QStringLiteral("Not synced yet");
    v.waiting = f.pending == 0 ? QStringLiteral("All bills uploaded") : bills(f.pending);
    v.notAccepted = f.rejected == 0 ? QStringLiteral("None") : bills(f.rejected) + QStringLiteral(" need a look");
    return v;
}

} // namespace pos
