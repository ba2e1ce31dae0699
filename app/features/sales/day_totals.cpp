/*
 * Adds up one day of the till from its local records and shapes the result for the office.
 * loadDayTotals reads stored sales and kept returns together in the background, then the queue
 * report, turns kept exchanges into bills and leaves the adding to dayTotalsOf, which touches no
 * database. Cash refunds are not filled in by that path; a caller sets them on a copy through
 * withCashRefunds. All amounts are whole minor units.
 */
#include "features/sales/day_totals.h"

#include "core/db/app_db.h"
#include "core/db/connection.h"
#include "features/returns/return_booking.h"
#include "features/sales/local_sales.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"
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
    // Without a name the key is left out rather than sent as null; a note of blanks only is
    // dropped the same way below.
    if (closedBy) {
        body["closed_by"] = closedBy->toStdString();
    }
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty()) {
        body["note"] = trimmed.toStdString();
    }
    return body;
}

namespace {

void addDayBill(DayTotals& totals, const LocalSale& sale)
{
    ++totals.bills;
    totals.totalMinor += sale.totalMinor;
    for (const LocalPayment& paid : sale.payments) {
        if (paid.method == QLatin1String("cash")) {
            totals.cashMinor += paid.amountMinor;
        } else if (paid.method == QLatin1String("card")) {
            totals.cardMinor += paid.amountMinor;
        } else if (paid.method == QLatin1String("upi")) {
            // An on-account part is in the bill total but in no payment sum. A bill of 50000 with
            // 20000 in cash and 30000 on account adds 50000 to totalMinor, 20000 to cashMinor and
            // nothing to otherMinor, so the payment sums can be less than the total.
            totals.upiMinor += paid.amountMinor;
        } else if (paid.method != QLatin1String("on_account")) {
            totals.otherMinor += paid.amountMinor;
        }
    }
}

// A kept exchange's replacement bill as a stored sale would read; none for
// a plain return or a row that cannot be read.
std::optional<LocalSale> waitingBillOf(const KeptReturnRow& row)
{
    std::optional<BookedSale> booked;
    try {
        // An unreadable row gives no bill instead of failing the whole day. It still counts in
        // waitingReturns, which is taken from the number of kept rows.
        booked = ReturnBooking::fromKeptRow(row).sale;
    } catch (const RecordFormatException&) {
    }
    if (!booked) {
        return std::nullopt;
    }
    LocalSale bill;
    bill.invoiceNumber = booked->invoiceNumber;
    bill.createdAt = booked->createdAt.toLocalTime();
    bill.totalMinor = booked->sale.totalMinor;
    bill.customerName = booked->sale.customerName;
    bill.customerPhone = booked->sale.customerPhone;
    for (const NewPayment& p : booked->sale.payments) {
        addLocalPayment(bill.payments, p.method, p.amountMinor);
    }
    return bill;
}

struct DayReading {
    QList<LocalSale> sales;
    std::vector<KeptReturnRow> kept;
};

} // namespace

DayTotals dayTotalsOf(const QDateTime& start, const QList<LocalSale>& sales, qint64 unsentBills,
    const QList<LocalSale>& waitingBills, qint64 waitingReturns)
{
    DayTotals totals;
    totals.day = start;
    totals.unsentBills = unsentBills;
    totals.waitingReturns = waitingReturns;
    const QDateTime end = start.addSecs(86400);
    // The start belongs to the day and the end does not, so a bill made exactly at the end is left
    // out. Stored and waiting bills pass the same test.
    const auto inDay = [&](const LocalSale& sale) { return sale.createdAt >= start && sale.createdAt < end; };
    for (const LocalSale& sale : sales) {
        if (inDay(sale)) {
            addDayBill(totals, sale);
        }
    }
    for (const LocalSale& bill : waitingBills) {
        if (!inDay(bill)) {
            continue;
        }
        // A waiting bill counts like a stored one, and its cash is then noted a second time in
        // waitingCashMinor. With 12000 in cash both cashMinor and waitingCashMinor rise by 12000:
        // the waiting sum is a part of cashMinor and must not be added to it.
        addDayBill(totals, bill);
        for (const LocalPayment& paid : bill.payments) {
            if (paid.method == QLatin1String("cash")) {
                totals.waitingCashMinor += paid.amountMinor;
            }
        }
    }
    return totals;
}

QCoro::Task<DayTotals> loadDayTotals(AppDb& db, QDateTime now)
{
    const QDateTime local = now.toLocalTime();
    const QDateTime start(local.date(), QTime(0, 0));
    // One snapshot: a kept exchange settled meanwhile is read either kept or
    // stored, never both or neither.
    const auto read = [start](Connection& c) {
        const auto both = [&] { return DayReading{readLocalSalesIn(c, false, start), KeptReturnStore::keptReturnsIn(c)}; };
        // Inside a transaction that is already open both reads share it; otherwise a snapshot is
        // opened around them.
        return c.inTransaction() ? both() : c.readSnapshot(both);
    };
    QCoro::Task<DayReading> reading = db.runInBackground(read);
    const DayReading day = co_await std::move(reading);
    // Read after the sales, so a sale sent meanwhile is not missed by both.
    QCoro::Task<QueueReport> counting = db.queueReport();
    const QueueReport queue = co_await std::move(counting);
    QList<LocalSale> waiting;
    for (const KeptReturnRow& row : day.kept) {
        if (std::optional<LocalSale> bill = waitingBillOf(row)) {
            waiting.append(std::move(*bill));
        }
    }
    // Unlike the bills, the unsent count and the number of kept returns are not limited to this
    // day: a plain return or an exchange kept since yesterday is counted too.
    DayTotals totals = dayTotalsOf(start, day.sales, queue.unsent, waiting, qint64(day.kept.size()));
    co_return totals;
}

} // namespace pos
