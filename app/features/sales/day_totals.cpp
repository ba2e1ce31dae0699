#include "features/sales/day_totals.h"

#include "core/db/app_db.h"
#include "features/sales/local_sales.h"
#include "utils/json.h"
#include "utils/with_field.h"

namespace pos {

DayTotals DayTotals::withCashRefunds(qint64 amountMinor) const
{
    return withField(*this, &DayTotals::cashRefundsMinor, amountMinor);
}

Json DayTotals::toBody(const std::optional<QString>& closedBy, qint64 countedMinor, const QString& note) const
{
    Json body = Json::object();
    body["business_date"] = day.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["bills"] = bills;
    body["total_minor"] = totalMinor;
    // The office compares the count with what should be in the drawer.
    body["cash_minor"] = expectedCashMinor();
    body["card_minor"] = cardMinor;
    body["upi_minor"] = upiMinor;
    body["other_minor"] = otherMinor;
    body["counted_cash_minor"] = countedMinor;
    body["unsent_bills"] = unsentBills;
    if (closedBy) {
        body["closed_by"] = closedBy->toStdString();
    }
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty()) {
        body["note"] = trimmed.toStdString();
    }
    return body;
}

DayTotals dayTotalsOf(const QDateTime& start, const QList<LocalSale>& sales, qint64 unsentBills)
{
    DayTotals totals;
    totals.day = start;
    totals.unsentBills = unsentBills;
    const QDateTime end = start.addSecs(86400);
    for (const LocalSale& sale : sales) {
        if (sale.createdAt < start || sale.createdAt >= end) {
            continue;
        }
        ++totals.bills;
        totals.totalMinor += sale.totalMinor;
        for (const LocalPayment& paid : sale.payments) {
            if (paid.method == QLatin1String("cash")) {
                totals.cashMinor += paid.amountMinor;
            } else if (paid.method == QLatin1String("card")) {
                totals.cardMinor += paid.amountMinor;
            } else if (paid.method == QLatin1String("upi")) {
                totals.upiMinor += paid.amountMinor;
            } else if (paid.method != QLatin1String("on_account")) {
                totals.otherMinor += paid.amountMinor;
            }
        }
    }
    return totals;
}

QCoro::Task<DayTotals> loadDayTotals(AppDb& db, QDateTime now)
{
    const QDateTime local = now.toLocalTime();
    const QDateTime start(local.date(), QTime(0, 0));
    QCoro::Task<QList<LocalSale>> reading = loadLocalSales(db, false, start);
    const QList<LocalSale> sales = co_await std::move(reading);
    // Read after the sales, so a sale sent meanwhile is not missed by both.
    QCoro::Task<QueueReport> counting = db.queueReport();
    const QueueReport queue = co_await std::move(counting);
    DayTotals totals = dayTotalsOf(start, sales, queue.unsent);
    co_return totals;
}

} // namespace pos
