/*
 * Turns the day's totals and the upload and refund counts into the wording and amount rows shown
 * when a till is closed. These are free functions that keep no state, so their results follow from
 * their arguments alone. Amounts stay in minor units up to the point where they enter a sentence,
 * and the figure rows hand them on unformatted. A function whose message may not apply returns an
 * empty optional, so the caller can tell "nothing to say" from a text.
 */
#include "pages/sales/day_close_rules.h"

#include "features/sales/day_close.h"
#include "utils/fmt.h"

namespace pos::dayclose {

QString title(const DayTotals& totals) { return QStringLiteral("Close the day · ") + Fmt::date(totals.day); }

QString billsLine(qint64 bills)
{
    return bills == 1 ? QStringLiteral("1 bill on this till today")
                      : QString::number(bills) + QStringLiteral(" bills on this till today");
}

QList<FigureRow> figureRows(const DayTotals& totals)
{
    // Rows that leave out the third value keep `strong` at its default of false.
    QList<FigureRow> rows{{QStringLiteral("Total sales"), totals.totalMinor, true}, {QStringLiteral("Cash"), totals.cashMinor},
        {QStringLiteral("Card"), totals.cardMinor}, {QStringLiteral("UPI"), totals.upiMinor}};
    if (totals.otherMinor > 0) {
        rows.append({QStringLiteral("Other"), totals.otherMinor});
    }
    if (totals.cashRefundsMinor > 0) {
        // The refund total is held as a positive number and negated for display: 2500 becomes a
        // row of -2500.
        rows.append({QStringLiteral("Cash refunds (returns)"), -totals.cashRefundsMinor});
        rows.append({QStringLiteral("Cash expected in the drawer"), totals.expectedCashMinor(), true});
    }
    return rows;
}

std::optional<QString> unsentWarning(qint64 unsentBills)
{
    if (unsentBills <= 0) {
        return std::nullopt;
    }
    if (unsentBills == 1) {
        return QStringLiteral("1 bill has not reached the server yet. You can still close; the office will see it.");
    }
    return QString::number(unsentBills)
        + QStringLiteral(" bills have not reached the server yet. You can still close; the office will see it.");
}

std::optional<QString> waitingWarning(const DayTotals& totals)
{
    const qint64 n = totals.waitingReturns;
    if (n <= 0) {
        return std::nullopt;
    }
    // The singular sentence is the starting value and is replaced as a whole when n is above one,
    // since verb and pronoun change too.
    QString text = QStringLiteral("1 return or exchange has no answer from the office yet; the till keeps sending it.");
    if (n > 1) {
        text = QString::number(n)
            + QStringLiteral(" returns or exchanges have no answer from the office yet; the till keeps sending them.");
    }
    if (totals.waitingCashMinor > 0) {
        // Both values go into one arg() call, so a percent sign inside the formatted amount could
        // not be taken for the second placeholder.
        text += QStringLiteral(" The %1 in cash taken for %2 is counted above.")
                    .arg(Fmt::minor(totals.waitingCashMinor), n == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    return text;
}

std::optional<QString> refundsWarning(const CashRefunds& refunds)
{
    // A missing sum is tested before `mayMissSome`, so an unread total is never described as a
    // partial one.
    if (!refunds.sumMinor) {
        return QStringLiteral("Cash refunds on returns could not be read, so they are not taken off the cash expected.");
    }
    if (refunds.mayMissSome) {
        return QStringLiteral("Only the first %1 returns of today were read; more cash refunds may be missing from the cash "
                              "expected.")
            .arg(kRefundRowsAsked);
    }
    return std::nullopt;
}

std::optional<ToneLine> differenceLine(const DayTotals& totals, const QString& countedText)
{
    const std::optional<qint64> counted = countedMinorOf(countedText);
    if (!counted) {
        return std::nullopt;
    }
    // The sign picks the wording: 49500 counted against 50000 expected gives -500, shown as short
    // by 500 minor units. The minus is dropped because the words already carry the direction.
    const qint64 difference = *counted - totals.expectedCashMinor();
    if (difference == 0) {
        return ToneLine{QStringLiteral("Matches the cash on the bills."), Tone::success};
    }
    if (difference < 0) {
        return ToneLine{QStringLiteral("Short by ") + Fmt::minor(-difference), Tone::attention};
    }
    return ToneLine{QStringLiteral("Over by ") + Fmt::minor(difference), Tone::attention};
}

QString closedText(qint64 unsentBills)
{
    if (unsentBills < 1) {
        return QStringLiteral("The day is closed and sent to the office.");
    }
    if (unsentBills == 1) {
        return QStringLiteral("The day is closed. 1 bill is still waiting to upload; the office can see that.");
    }
    return QStringLiteral("The day is closed. ") + QString::number(unsentBills)
        + QStringLiteral(" bills are still waiting to upload; the office can see that.");
}

} // namespace pos::dayclose
