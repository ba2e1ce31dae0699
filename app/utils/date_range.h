#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace pos {

// A period of whole local days, both ends included, as a report or a list
// filter asks for it. "Today" comes from the injected clock's date, never
// from the system.
class DateRange {
public:
    // None unless both dates are valid; the earlier date becomes `from`.
    static std::optional<DateRange> between(QDate a, QDate b);

    static DateRange day(QDate date);
    static DateRange today(QDate today) { return day(today); }
    static DateRange yesterday(QDate today) { return day(today.addDays(-1)); }
    // The Monday on or before today, to today.
    static DateRange thisWeek(QDate today);
    // The 1st of today's month, to today.
    static DateRange thisMonth(QDate today);
    // The `days` days ending today ("Last 7 Days": six days back to today);
    // fewer than one counts as one.
    static DateRange lastDays(QDate today, int days);

    QDate from() const { return m_from; }
    QDate to() const { return m_to; }
    qint64 days() const { return m_from.daysTo(m_to) + 1; }
    bool contains(QDate date) const { return date >= m_from && date <= m_to; }

    // Local midnight of `from`, and local midnight after `to` (excluded),
    // for queries on times.
    QDateTime startTime() const;
    QDateTime endTime() const;

    // "2025-03-01", as a query sends it.
    QString isoFrom() const { return m_from.toString(Qt::ISODate); }
    QString isoTo() const { return m_to.toString(Qt::ISODate); }

    friend bool operator==(const DateRange&, const DateRange&) = default;

private:
    DateRange(QDate from, QDate to) : m_from(from), m_to(to) { }

    QDate m_from;
    QDate m_to;
};

} // namespace pos
