/*
 * Builds ranges of whole days from given dates and turns them into local start and end times.
 */
#include "utils/date_range.h"

#include <algorithm>

namespace pos {

std::optional<DateRange> DateRange::between(QDate a, QDate b)
{
    if (!a.isValid() || !b.isValid()) {
        return std::nullopt;
    }
    return DateRange(std::min(a, b), std::max(a, b));
}

DateRange DateRange::day(QDate date) { return DateRange(date, date); }

// Monday is day 1: on a Wednesday, 1 - 3 goes back two days.
DateRange DateRange::thisWeek(QDate today) { return DateRange(today.addDays(1 - today.dayOfWeek()), today); }

DateRange DateRange::thisMonth(QDate today) { return DateRange(QDate(today.year(), today.month(), 1), today); }

DateRange DateRange::lastDays(QDate today, int days) { return DateRange(today.addDays(1 - std::max(days, 1)), today); }

QDateTime DateRange::startTime() const { return m_from.startOfDay(); }

// The start of the day after, so the whole last day counts whatever its length.
QDateTime DateRange::endTime() const { return m_to.addDays(1).startOfDay(); }

} // namespace pos
