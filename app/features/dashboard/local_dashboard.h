#pragma once

#include "features/dashboard/dashboard_data.h"

#include <QDateTime>
#include <QList>

namespace pos {

class Connection;
struct CatalogFigures;

// The till's own dashboard figures read straight from its database: the
// same figures as adding every stored sale since `since(now)` to
// `DashboardData::empty`, without making a year of sales in memory. Most
// sales only add to the series, so those are read as time and total; only
// the last two days and the newest bills are read whole, and the best
// sellers are summed by the database. Every step runs on the worker and
// only reads.
struct LocalDashboard {
    // The oldest sale counted: the 1st of the month eleven months back, at
    // local midnight.
    static QDateTime since(const QDateTime& now);

    // Today's and yesterday's figures, today's payments and the newest
    // bills, on top of `base` (empty figures at `now`).
    static DashboardData recentIn(Connection& c, const DashboardData& base, const QDateTime& since);
    // `d`'s daily, weekly and monthly points with every sale made at or
    // after `since` added.
    static void addSeriesIn(Connection& c, DashboardData& d, const QDateTime& since);
    // The best sellers of `d`'s last top-products days, at most five.
    static QList<DashTopProduct> topProductsIn(Connection& c, const DashboardData& d, const QDateTime& since);

    // All of it at `now`, with the catalog's figures, in one read.
    static DashboardData readIn(Connection& c, const QDateTime& now);
};

} // namespace pos
