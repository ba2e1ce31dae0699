/*
 * Turns the server's answer into dashboard figures, or sets up zeroed ones for a till on its own,
 * and adds the till's sales to either. Parsing and the empty start both give series points that
 * begin at a day's first local instant, and merging finds a sale's point by that exact instant.
 * Merging works on a copy: it gathers sums by position, collects bill and product candidates in
 * one pass over the sales, then sorts, trims and rebuilds the lists.
 */
#include "features/dashboard/dashboard_data.h"

#include "utils/json.h"
#include "utils/json_reader.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace pos {

namespace {

using detail::JsonReader;

const QString kWalkIn = QStringLiteral("Walk-in Customer");

// A plain date stands for local midnight; a time keeps the instant.
QDateTime dashboardTime(const JsonReader& r, const char* key)
{
    const QString raw = r.text(key);
    // Ten characters is the length of yyyy-MM-dd. A text of that length that is no valid day still
    // goes on to the time parser, which settles whether it fails.
    if (raw.size() == 10) {
        const QDate day = QDate::fromString(raw, Qt::ISODate);
        if (day.isValid()) {
            // startOfDay gives the first instant that exists, even where a clock change skips
            // midnight. The merge looks days up with the same call, so both must stay alike.
            return day.startOfDay();
        }
    }
    const auto t = detail::parseIsoTime(raw);
    if (!t) {
        r.fail(key, "is not an ISO-8601 date");
    }
    return *t;
}

DayFigures dayFigures(const JsonReader& outer, const char* key)
{
    // Checked before the reader is built, because building it dereferences the optional.
    if (!outer.optObject(key)) {
        outer.fail(key, "is missing");
    }
    const JsonReader r(*outer.optObject(key), key);
    return {r.integer("sales_minor", kMaxAmountMinor), r.integer("orders", kMaxCount), r.integer("customers", kMaxCount)};
}

QList<SalesPoint> series(const JsonReader& r, const char* key)
{
    return r.objects<SalesPoint>(key, [key](const Json& entry) {
        const JsonReader p(entry, key);
        return SalesPoint{dashboardTime(p, "date"), p.integer("sales_minor", kMaxAmountMinor)};
    });
}

// A key that must be there, though it may hold null.
std::optional<QString> nullableText(const Json& entry, const JsonReader& r, const char* key)
{
    if (!entry.contains(key)) {
        r.fail(key, "is missing");
    }
    return r.optText(key);
}

// Where to add a sale's amount in a series: the first point of each start.
QHash<qint64, qsizetype> indexOf(const QList<SalesPoint>& points)
{
    QHash<qint64, qsizetype> at;
    // Backwards, so the first point of a start wins.
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        // insert overwrites an equal key: if points 0 and 3 share a start, 3 is stored first and
        // then replaced by 0.
        at.insert(points[i].date.toMSecsSinceEpoch(), i);
    }
    return at;
}

// Pairs dates and sums by position, so sums must hold at least as many values as there are points.
QList<SalesPoint> rebuilt(const QList<SalesPoint>& points, const QList<qint64>& sums)
{
    QList<SalesPoint> out;
    out.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        out.append(SalesPoint{points[i].date, sums[i]});
    }
    return out;
}

void addTo(QList<PaymentShare>& payments, PaymentMethod method, qint64 amount)
{
    for (PaymentShare& p : payments) {
        if (p.method == method) {
            p.amountMinor += amount;
            return;
        }
    }
    // A method not seen before goes to the end, which keeps the list in order of first appearance.
    payments.append(PaymentShare{method, amount});
}

// Where one calendar day falls in the three series (-1: in none).
struct DaySlots {
    qsizetype daily = -1;
    qsizetype weekly = -1;
    qsizetype monthly = -1;
};

} // namespace

std::optional<PaymentMethod> paymentMethodOf(const std::optional<QString>& code)
{
    if (!code) {
        return std::nullopt;
    }
    if (*code == QLatin1String("cash")) {
        return PaymentMethod::cash;
    }
    if (*code == QLatin1String("card")) {
        return PaymentMethod::card;
    }
    if (*code == QLatin1String("upi")) {
        return PaymentMethod::upi;
    }
    if (*code == QLatin1String("split")) {
        return PaymentMethod::split;
    }
    return PaymentMethod::other;
}

std::optional<PaymentMethod> paymentMethodOf(const QList<LocalPayment>& payments)
{
    if (payments.isEmpty()) {
        return std::nullopt;
    }
    if (payments.size() == 1) {
        // Wrapping the code in an optional selects the overload that reads a single code.
        return paymentMethodOf(std::optional(payments.first().method));
    }
    // The codes are not compared, so two cash payments also count as split.
    return PaymentMethod::split;
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday moves by 1 - 3 = -2 days, a Sunday
// by -6, a Monday by 0.
QDate DashboardData::weekStart(QDate d) { return d.addDays(1 - d.dayOfWeek()); }

// Going to the 1st before stepping back keeps the day valid in every month: 31 March with back = 1
// becomes 1 March, then 1 February.
QDate DashboardData::monthStart(QDate d, int back) { return QDate(d.year(), d.month(), 1).addMonths(-back); }

DashboardData DashboardData::fromJson(const Json& map)
{
    const JsonReader r(map, "dashboard");
    DashboardData d;
    d.fromServer = true;
    d.today = dayFigures(r, "today");
    d.yesterday = dayFigures(r, "yesterday");
    // Converted to local time before the day is taken: 20:00 UTC on the 4th is already the 5th on
    // a PC at UTC+5:30.
    d.date = dashboardTime(r, "date").toLocalTime().date();
    d.inventoryValueMinor = r.integer("inventory_value_minor", kMaxAmountMinor);
    d.lowStockItems = r.integer("low_stock_items", kMaxCount);
    d.pendingReturns = r.integer("pending_returns", kMaxCount);
    d.daily = series(r, "daily");
    d.weekly = series(r, "weekly");
    d.monthly = series(r, "monthly");
    const auto payments = r.objects<std::pair<QString, qint64>>("payment_methods_today", [](const Json& entry) {
        const JsonReader p(entry, "payment_methods_today");
        return std::pair{p.text("method"), p.integer("amount_minor", kMaxAmountMinor)};
    });
    // A code that is present maps to some method, at worst other, so the optional dereferenced in
    // this loop is never empty.
    for (const auto& [code, amount] : payments) {
        // A later entry of the same method replaces the earlier one.
        const PaymentMethod method = *paymentMethodOf(std::optional(code));
        auto it = std::find_if(
            d.todayPayments.begin(), d.todayPayments.end(), [&](const PaymentShare& s) { return s.method == method; });
        if (it != d.todayPayments.end()) {
            it->amountMinor = amount;
        } else {
            d.todayPayments.append(PaymentShare{method, amount});
        }
    }
    d.recentBills = r.objects<DashBill>("recent_bills", [](const Json& entry) {
        const JsonReader b(entry, "recent_bills");
        DashBill bill;
        bill.number = b.text("number");
        bill.placedAt = dashboardTime(b, "placed_at").toLocalTime();
        // A null customer becomes the walk-in name, while an absent key fails the whole answer.
        bill.customer = nullableText(entry, b, "customer").value_or(kWalkIn);
        bill.items = b.integer("items", kMaxCount);
        bill.totalMinor = b.integer("total_minor", kMaxAmountMinor);
        bill.payment = paymentMethodOf(nullableText(entry, b, "payment"));
        return bill;
    });
    d.topProducts = r.objects<DashTopProduct>("top_products", [](const Json& entry) {
        const JsonReader t(entry, "top_products");
        return DashTopProduct{
            t.text("variant_id"), t.text("name"), t.integer("quantity", kMaxCount), t.integer("sales_minor", kMaxAmountMinor)};
    });
    d.topProductsDays = r.integer("top_products_days", kMaxCount);
    return d;
}

DashboardData DashboardData::empty(const QDateTime& now, qint64 inventoryValueMinor, qint64 lowStockItems)
{
    DashboardData d;
    const QDate today = now.date();
    const QDate week = weekStart(today);
    // Oldest first, as n counts down: thirty points from 29 days ago to today, both included.
    for (int n = 29; n >= 0; --n) {
        d.daily.append(SalesPoint{today.addDays(-n).startOfDay(), 0});
    }
    // Twelve Mondays, the first 77 days before this week's and the last this week's own.
    for (int n = 11; n >= 0; --n) {
        d.weekly.append(SalesPoint{week.addDays(-7 * n).startOfDay(), 0});
    }
    for (int n = 11; n >= 0; --n) {
        d.monthly.append(SalesPoint{monthStart(today, n).startOfDay(), 0});
    }
    d.date = today;
    d.inventoryValueMinor = inventoryValueMinor;
    d.lowStockItems = lowStockItems;
    // Sets how far back withSales looks for best sellers, here the same thirty days as the daily
    // series.
    d.topProductsDays = 30;
    return d;
}

DashboardData DashboardData::withSales(const QList<LocalSale>& sales) const
{
    if (sales.isEmpty()) {
        // Without sales the figures come back as they are: the bill and product lists are neither
        // sorted again nor cut to the till's own lengths.
        return *this;
    }
    DashboardData out = *this;
    // The amounts are added up in plain lists that start from the current sums. The points' dates
    // stay untouched, so the indexes below hold for the whole loop.
    QList<qint64> daySums = salesAmountsOf(daily);
    QList<qint64> weekSums = salesAmountsOf(weekly);
    QList<qint64> monthSums = salesAmountsOf(monthly);
    const QHash<qint64, qsizetype> dayAt = indexOf(daily);
    const QHash<qint64, qsizetype> weekAt = indexOf(weekly);
    const QHash<qint64, qsizetype> monthAt = indexOf(monthly);
    // Positions in out.topProducts by variant. They hold only while that list is just appended to,
    // so sorting and cutting wait until all sales are in.
    QHash<QString, qsizetype> productAt;
    for (qsizetype i = 0; i < topProducts.size(); ++i) {
        productAt.insert(topProducts[i].variantId, i);
    }
    QSet<QString> phones;
    const QDate yesterdayDate = date.addDays(-1);
    // The cutoff day itself is left out: for 30 June and 30 days it is 31 May, so the first day
    // counted is 1 June.
    const QDate cutoff = date.addDays(-topProductsDays);
    // A year of sales falls on a few hundred days: place each day once.
    QHash<qint64, DaySlots> slotsOf;
    // Gives -1 when no point starts at exactly that instant, and the sale is then left out of that
    // series.
    const auto slotIn
        = [](const QHash<qint64, qsizetype>& at, const QDate& d) { return at.value(d.startOfDay().toMSecsSinceEpoch(), -1); };
    // The newest bills: the server's and every sale, by time; only the
    // first few are made into bills.
    struct Candidate {
        qint64 at;
        qsizetype index; // < 0: server bill -1 - i
    };
    std::vector<Candidate> candidates;
    candidates.reserve(std::size_t(recentBills.size() + sales.size()));
    for (qsizetype i = 0; i < recentBills.size(); ++i) {
        // Server bills are stored as negative numbers so they can't clash with sale indexes: bill
        // 0 becomes -1 and bill 2 becomes -3. Applying -1 - index again gives the position back.
        candidates.push_back({recentBills[i].placedAt.toMSecsSinceEpoch(), -1 - i});
    }
    // One entry per sale at the same index, kept so the bills made after the loop need not work
    // out the method again.
    std::vector<std::optional<PaymentMethod>> methods(std::size_t(sales.size()));

    for (qsizetype i = 0; i < sales.size(); ++i) {
        const LocalSale& sale = sales[i];
        const QDate day = sale.createdAt.date();
        const std::optional<PaymentMethod> method = paymentMethodOf(sale.payments);
        methods[std::size_t(i)] = method;
        if (day == date) {
            out.today.salesMinor += sale.totalMinor;
            out.today.orders += 1;
            // Each distinct phone among these sales counts once. A sale without a phone adds an
            // order but no customer.
            if (sale.customerPhone && !sale.customerPhone->isEmpty() && !phones.contains(*sale.customerPhone)) {
                phones.insert(*sale.customerPhone);
                out.today.customers += 1;
            }
            // A sale without payments still counts in the day's sales and orders, but belongs to
            // no method's share.
            if (method) {
                addTo(out.todayPayments, *method, sale.totalMinor);
            }
        } else if (day == yesterdayDate) {
            out.yesterday.salesMinor += sale.totalMinor;
            out.yesterday.orders += 1;
        }
        auto slot = slotsOf.constFind(day.toJulianDay());
        if (slot == slotsOf.constEnd()) {
            // insert returns the new entry's position, so slot can be read below whether the day
            // was known or has just been placed.
            slot = slotsOf.insert(day.toJulianDay(),
                DaySlots{slotIn(dayAt, day), slotIn(weekAt, weekStart(day)), slotIn(monthAt, monthStart(day))});
        }
        // The three series are tested apart because they reach back differently: with the empty
        // start, a sale from 40 days ago misses the daily points but still counts in its week and
        // month.
        if (slot->daily >= 0) {
            daySums[slot->daily] += sale.totalMinor;
        }
        if (slot->weekly >= 0) {
            weekSums[slot->weekly] += sale.totalMinor;
        }
        if (slot->monthly >= 0) {
            monthSums[slot->monthly] += sale.totalMinor;
        }
        candidates.push_back({sale.createdAt.toMSecsSinceEpoch(), i});
        if (day > cutoff) {
            for (const LocalLine& line : sale.lines) {
                const auto at = productAt.constFind(line.variantId);
                if (at == productAt.constEnd()) {
                    // The size is read before the append, so it is the position the new product is
                    // about to take.
                    productAt.insert(line.variantId, out.topProducts.size());
                    out.topProducts.append(DashTopProduct{line.variantId, line.name, line.quantity, line.lineTotalMinor});
                } else {
                    // The product keeps the name it was first listed under; only its quantity and
                    // sales grow.
                    DashTopProduct& p = out.topProducts[*at];
                    p.quantity += line.quantity;
                    p.salesMinor += line.lineTotalMinor;
                }
            }
        }
    }

    const std::size_t keep = std::min(std::size_t(recentBillCount), candidates.size());
    // Orders just the first keep entries, newest first. Bills with the same time may come out in
    // either order.
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(keep), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.at > b.at; });
    // Only the copy is cleared. The server bills picked below are read from this object's own
    // list, which is still whole.
    out.recentBills.clear();
    for (std::size_t k = 0; k < keep; ++k) {
        const Candidate& c = candidates[k];
        if (c.index < 0) {
            out.recentBills.append(recentBills[-1 - c.index]);
            continue;
        }
        const LocalSale& sale = sales[c.index];
        // A name that is absent, empty or only spaces is shown as the walk-in customer.
        const QString name = sale.customerName.value_or(QString()).trimmed();
        out.recentBills.append(DashBill{sale.invoiceNumber, sale.createdAt, name.isEmpty() ? kWalkIn : name, sale.itemCount,
            sale.totalMinor, methods[std::size_t(c.index)]});
    }

    // More pieces sold comes first, and equal quantities are ordered by sales. Products equal in
    // both keep the order they had, so those already listed stay ahead of ones added from the
    // sales.
    std::stable_sort(out.topProducts.begin(), out.topProducts.end(), [](const DashTopProduct& a, const DashTopProduct& b) {
        return a.quantity != b.quantity ? a.quantity > b.quantity : a.salesMinor > b.salesMinor;
    });
    // Cut only after the sort, so a product that started below the limit can still rise into the
    // list through the till's sales.
    if (out.topProducts.size() > topProductCount) {
        out.topProducts.resize(topProductCount);
    }
    out.daily = rebuilt(daily, daySums);
    out.weekly = rebuilt(weekly, weekSums);
    out.monthly = rebuilt(monthly, monthSums);
    return out;
}

QList<qint64> salesAmountsOf(const QList<SalesPoint>& points)
{
    QList<qint64> out;
    out.reserve(points.size());
    for (const SalesPoint& p : points) {
        out.append(p.salesMinor);
    }
    return out;
}

} // namespace pos
