#pragma once

#include "features/dashboard/dashboard_data.h"
#include "widgets/cards/line_chart_card.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// The change of today's sales against yesterday's, in paise: a whole
// percentage, "+₹1.5K" when yesterday took nothing, none when both match.
std::optional<QString> salesChange(qint64 todayMinor, qint64 yesterdayMinor);
// (a - b) / b as a whole percentage, halves away from zero: "+23%", "0%", "-12%".
QString percentChange(qint64 a, qint64 b);
// "+3", "-3", or none when equal.
std::optional<QString> countChange(qint64 a, qint64 b);

// Paise to rupees, per point.
QList<double> rupeesOf(const QList<SalesPoint>& points);
// The points' dates in `pattern`, the last always and then every `every`th
// counted back from it; the rest empty.
QStringList axisLabels(const QList<SalesPoint>& points, const QString& pattern, int every);
// "7 Days", "30 Days", "3 Months" and "1 Year" of the figures. A short
// series shows the points it has.
QList<ChartRange> salesRanges(const DashboardData& data);

// A bill's time: only the time on the figures' date, else the day too.
QString billTime(const QDateTime& placedAt, const QDate& date);

// What the sync card says.
struct SyncInsightView {
    bool online = false;
    QString status;
    QString headline;
    QString text;
    QString products;
    QString stock;
    QString waiting;
    QString notAccepted;

    bool operator==(const SyncInsightView&) const = default;
};
struct SyncInsightFacts {
    bool syncOffline = false;
    bool fromServer = false;
    QString branchName;
    qint64 products = 0;
    std::optional<QDateTime> lastSyncAt;
    qint64 pending = 0;
    qint64 rejected = 0;
};
SyncInsightView syncInsightView(const SyncInsightFacts& facts);

// Everything on one screen from this width; below it, one scrolling column.
inline bool dashboardIsWide(int width) { return width >= 1150; }
// The column's statistic cards per row.
inline int statCardsPerRow(int width) { return width >= 700 ? 3 : 2; }

} // namespace pos
