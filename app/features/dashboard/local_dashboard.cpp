#include "features/dashboard/local_dashboard.h"

#include "core/db/connection.h"
#include "features/dashboard/catalog_figures.h"
#include "features/sales/local_sales.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace pos {

namespace {

// The sales the dashboard counts: those with an upload entry the server has
// not refused, as the stored-sales reader joins them.
const QString& dashSalesFrom()
{
    static const QString from = QStringLiteral(
        " FROM \"sales\" sa CROSS JOIN \"sync_outbox\" o ON o.\"id\" = sa.\"outbox_id\" WHERE o.\"status\" <> 'rejected'");
    return from;
}

// Where one calendar day falls in the three series (-1: in none).
struct DashSeriesSlots {
    qsizetype daily = -1;
    qsizetype weekly = -1;
    qsizetype monthly = -1;
};

// The first point of each start, as the merge of sales finds it.
QHash<qint64, qsizetype> dashPointIndex(const QList<SalesPoint>& points)
{
    QHash<qint64, qsizetype> at;
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        at.insert(points[i].date.toMSecsSinceEpoch(), i);
    }
    return at;
}

class DashSeriesIndex {
public:
    explicit DashSeriesIndex(const DashboardData& d) :
        m_daily(dashPointIndex(d.daily)), m_weekly(dashPointIndex(d.weekly)), m_monthly(dashPointIndex(d.monthly))
    {
    }

    DashSeriesSlots of(QDate day) const
    {
        const auto in = [](const QHash<qint64, qsizetype>& at, QDate start) {
            return at.value(start.startOfDay().toMSecsSinceEpoch(), -1);
        };
        return {in(m_daily, day), in(m_weekly, DashboardData::weekStart(day)), in(m_monthly, DashboardData::monthStart(day))};
    }

private:
    QHash<qint64, qsizetype> m_daily;
    QHash<qint64, qsizetype> m_weekly;
    QHash<qint64, qsizetype> m_monthly;
};

void dashSetAmounts(QList<SalesPoint>& points, const QList<qint64>& sums)
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        points[i].salesMinor = sums[i];
    }
}

// The `count` newest sales made in [from, before), with their item counts
// and payments but no lines: what a recent bill shows.
QList<LocalSale> newestSalesIn(Connection& c, const QDateTime& from, const QDateTime& before, qsizetype count)
{
    QList<LocalSale> sales;
    QStringList ids;
    c.query(QStringLiteral("SELECT sa.\"id\", sa.\"invoice_number\", sa.\"created_at\", sa.\"total_minor\", "
                           "sa.\"customer_name\", sa.\"customer_phone\"")
            + dashSalesFrom()
            + QStringLiteral(" AND sa.\"created_at\" >= ? AND sa.\"created_at\" < ? ORDER BY sa.\"created_at\" DESC, "
                             "sa.rowid DESC LIMIT ?"),
        {from, before, qint64(count)}, [&](const ResultRow& r) {
            ids.append(r.text(0));
            sales.append(localSaleOf(r));
        });
    for (qsizetype i = 0; i < sales.size(); ++i) {
        LocalSale& s = sales[i];
        const auto items = c.scalar(
            QStringLiteral("SELECT COALESCE(SUM(\"quantity\"), 0) FROM \"sale_items\" WHERE \"sale_id\" = ?"), {ids[i]});
        s.itemCount = items ? items->toInteger() : 0;
        c.query(QStringLiteral("SELECT \"method\", \"amount_minor\" FROM \"sale_payments\" WHERE \"sale_id\" = ?"), {ids[i]},
            [&](const ResultRow& r) { addLocalPayment(s.payments, r.text(0), r.integer(1)); });
    }
    return sales;
}

} // namespace

QDateTime LocalDashboard::since(const QDateTime& now) { return DashboardData::monthStart(now.date(), 11).startOfDay(); }

DashboardData LocalDashboard::recentIn(Connection& c, const DashboardData& base, const QDateTime& since)
{
    // Today and yesterday need every sale of theirs whole; older sales only
    // matter here as bills when these two days have fewer than a list's worth.
    const QDateTime from = std::max(since, base.date.addDays(-1).startOfDay());
    QList<LocalSale> sales = readLocalSalesIn(c, false, from);
    if (sales.size() < DashboardData::recentBillCount) {
        sales += newestSalesIn(c, since, from, DashboardData::recentBillCount - sales.size());
    }
    // In the order they were made, so today's payment methods come in the
    // order they were first taken.
    std::sort(sales.begin(), sales.end(), [](const LocalSale& a, const LocalSale& b) {
        return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.invoiceNumber < b.invoiceNumber;
    });
    const DashboardData merged = base.withSales(sales);
    DashboardData out = base;
    out.today = merged.today;
    out.yesterday = merged.yesterday;
    out.todayPayments = merged.todayPayments;
    out.recentBills = merged.recentBills;
    return out;
}

void LocalDashboard::addSeriesIn(Connection& c, DashboardData& d, const QDateTime& since)
{
    const DashSeriesIndex index(d);
    // The first instant of each day from `since` to tomorrow, with that day's
    // slots: a sale's day is then found by search, not by converting each
    // sale's time. A local day is one stretch of time: no clock change
    // takes the date back across midnight.
    std::vector<qint64> starts;
    std::vector<DashSeriesSlots> slotsOfDay;
    for (QDate day = since.date(); day <= d.date.addDays(1); day = day.addDays(1)) {
        const qint64 start = day.startOfDay().toSecsSinceEpoch();
        if (!starts.empty() && start <= starts.back()) {
            // A day without a first instant of its own: every sale is placed
            // by its own time instead.
            starts.clear();
            slotsOfDay.clear();
            break;
        }
        starts.push_back(start);
        slotsOfDay.push_back(index.of(day));
    }
    // Sales outside the table (dated after today by a wrong clock): by day.
    QHash<qint64, DashSeriesSlots> otherDays;
    QList<qint64> daySums = salesAmountsOf(d.daily);
    QList<qint64> weekSums = salesAmountsOf(d.weekly);
    QList<qint64> monthSums = salesAmountsOf(d.monthly);
    std::size_t last = 0; // sales come mostly in time order
    c.query(QStringLiteral("SELECT sa.\"created_at\", sa.\"total_minor\" FROM \"sales\" sa INDEXED BY \"sales_created_total\" "
                           "CROSS JOIN \"sync_outbox\" o ON o.\"id\" = sa.\"outbox_id\" "
                           "WHERE o.\"status\" <> 'rejected' AND sa.\"created_at\" >= ?"),
        {since}, [&](const ResultRow& r) {
            const qint64 t = r.integer(0);
            const qint64 total = r.integer(1);
            DashSeriesSlots s;
            if (starts.size() >= 2 && t >= starts.front() && t < starts.back()) {
                if (!(t >= starts[last] && t < starts[last + 1])) {
                    last = std::size_t(std::upper_bound(starts.begin(), starts.end(), t) - starts.begin()) - 1;
                }
                s = slotsOfDay[last];
            } else {
                const QDate day = QDateTime::fromSecsSinceEpoch(t).date();
                auto it = otherDays.constFind(day.toJulianDay());
                if (it == otherDays.constEnd()) {
                    it = otherDays.insert(day.toJulianDay(), index.of(day));
                }
                s = *it;
            }
            if (s.daily >= 0) {
                daySums[s.daily] += total;
            }
            if (s.weekly >= 0) {
                weekSums[s.weekly] += total;
            }
            if (s.monthly >= 0) {
                monthSums[s.monthly] += total;
            }
        });
    dashSetAmounts(d.daily, daySums);
    dashSetAmounts(d.weekly, weekSums);
    dashSetAmounts(d.monthly, monthSums);
}

QList<DashTopProduct> LocalDashboard::topProductsIn(Connection& c, const DashboardData& d, const QDateTime& since)
{
    // The days after the cutoff, as the merge of sales counts them.
    const QDateTime from = std::max(since, d.date.addDays(1 - d.topProductsDays).startOfDay());
    // A line without a variant counts with those of an empty one, as the
    // merge keys them. The name is that of the newest sale's line (bare
    // column beside MAX), so one renamed product shows its current name: by
    // the sale's time first, since a sale stored late may be an old one; the
    // line id only orders lines of one second (2^30 of them, far beyond a till).
    QList<DashTopProduct> products = d.topProducts;
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < products.size(); ++i) {
        at.insert(products[i].variantId, i);
    }
    c.query(QStringLiteral("SELECT COALESCE(i.\"variant_id\", ''), SUM(i.\"quantity\"), SUM(i.\"line_total_minor\"), "
                           "MAX(sa.\"created_at\" * 1073741824 + i.\"id\"), i.\"name\"")
            + QStringLiteral(" FROM \"sales\" sa CROSS JOIN \"sync_outbox\" o ON o.\"id\" = sa.\"outbox_id\" "
                             "CROSS JOIN \"sale_items\" i INDEXED BY \"sale_items_sale\" ON i.\"sale_id\" = sa.\"id\" "
                             "WHERE o.\"status\" <> 'rejected' AND sa.\"created_at\" >= ? GROUP BY 1"),
        {from}, [&](const ResultRow& r) {
            const QString variant = r.text(0);
            const auto known = at.constFind(variant);
            if (known == at.constEnd()) {
                at.insert(variant, products.size());
                products.append(DashTopProduct{variant, r.text(4), r.integer(1), r.integer(2)});
            } else {
                products[*known].quantity += r.integer(1);
                products[*known].salesMinor += r.integer(2);
            }
        });
    // Ties, which the merge leaves in reading order, go by variant so the
    // same sales always give the same list.
    std::sort(products.begin(), products.end(), [](const DashTopProduct& a, const DashTopProduct& b) {
        if (a.quantity != b.quantity) {
            return a.quantity > b.quantity;
        }
        if (a.salesMinor != b.salesMinor) {
            return a.salesMinor > b.salesMinor;
        }
        return a.variantId < b.variantId;
    });
    if (products.size() > DashboardData::topProductCount) {
        products.resize(DashboardData::topProductCount);
    }
    return products;
}

DashboardData LocalDashboard::readIn(Connection& c, const QDateTime& now)
{
    const auto read = [&c, &now] {
        const CatalogFigures catalog = CatalogFigures::readIn(c);
        const QDateTime from = since(now);
        DashboardData d = recentIn(c, DashboardData::empty(now, catalog.inventoryValueMinor, catalog.lowStockItems), from);
        addSeriesIn(c, d, from);
        d.topProducts = topProductsIn(c, d, from);
        return d;
    };
    // One state of the file for every step.
    return c.inTransaction() ? read() : c.readSnapshot(read);
}

} // namespace pos
