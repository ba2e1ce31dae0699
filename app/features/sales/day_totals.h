#pragma once

#include "features/sales/local_sale.h"
#include "utils/json_fwd.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

class AppDb;

// One business day at this till, from its own stored sales.
struct DayTotals {
    QDateTime day; // local midnight that starts the day
    qint64 bills = 0;
    qint64 totalMinor = 0;
    qint64 cashMinor = 0;
    qint64 cardMinor = 0;
    qint64 upiMinor = 0;
    // Every method but cash, card, UPI and on account ("wallet", ...).
    qint64 otherMinor = 0;
    // Pending upload entries over the whole queue, any day.
    qint64 unsentBills = 0;
    qint64 cashRefundsMinor = 0;
    // Returns and exchanges still waiting for the office's answer, any day.
    // An exchange's replacement bill of the day is counted in the figures
    // above all the same: its money was taken.
    qint64 waitingReturns = 0;
    // The cash taken on those replacement bills of the day.
    qint64 waitingCashMinor = 0;

    DayTotals withCashRefunds(qint64 amountMinor) const;
    qint64 expectedCashMinor() const { return cashMinor - cashRefundsMinor; }
    // The day-close record; "closed_by" left out without a cashier, "note"
    // when the trimmed note is empty.
    Json toBody(const std::optional<QString>& closedBy, qint64 countedMinor, const QString& note) const;

    friend bool operator==(const DayTotals&, const DayTotals&) = default;
};

// The day starting at `start` (its next 86,400 s) of the given sales and
// of the replacement bills of exchanges still waiting for the office; a
// bill outside it is left out.
DayTotals dayTotalsOf(const QDateTime& start, const QList<LocalSale>& sales, qint64 unsentBills,
    const QList<LocalSale>& waitingBills = {}, qint64 waitingReturns = 0);

// The local calendar day holding `now`, with no cash refunds yet. Sales
// the server refused are left out; pending and uploaded ones count, and so
// do the replacement bills of kept exchanges.
QCoro::Task<DayTotals> loadDayTotals(AppDb& db, QDateTime now);

} // namespace pos
