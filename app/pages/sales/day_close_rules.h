#pragma once

#include "features/sales/cash_refunds.h"
#include "features/sales/day_totals.h"
#include "models/tone.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos::dayclose {

// One amount row of the close: label left, amount right.
struct FigureRow {
    QString label;
    qint64 amountMinor = 0;
    bool strong = false;

    friend bool operator==(const FigureRow&, const FigureRow&) = default;
};

// A line in a colour of meaning.
struct ToneLine {
    QString text;
    Tone tone = Tone::neutral;

    friend bool operator==(const ToneLine&, const ToneLine&) = default;
};

QString title(const DayTotals& totals);
// "1 bill on this till today", "<N> bills on this till today".
QString billsLine(qint64 bills);
// "Other" only when there is some; the refunds and the expected cash only
// when cash went back.
QList<FigureRow> figureRows(const DayTotals& totals);
// None when every upload entry has gone.
std::optional<QString> unsentWarning(qint64 unsentBills);
// Returns and exchanges the office has not answered yet, with the cash
// taken on their replacement bills (counted in the figures). None without.
std::optional<QString> waitingWarning(const DayTotals& totals);
// Why the expected cash may be too high: the refunds could not be read,
// or the answer was full. None when they were read whole.
std::optional<QString> refundsWarning(const CashRefunds& refunds);
// Shown only while the counted text is an amount.
std::optional<ToneLine> differenceLine(const DayTotals& totals, const QString& countedText);
QString closedText(qint64 unsentBills);

} // namespace pos::dayclose
