#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <optional>

#include "utils/date_range.h"

class QDateEdit;
class QPushButton;

namespace pos {

// The quick ranges offered above the two dates, in this order.
enum class QuickRange { today, sevenDays, thirtyDays, thisMonth };

// From/to days with quick ranges ("Today", "7 Days", "30 Days", "This
// Month"), within bounds. The caller reads chosen() after the dialog is
// accepted; a cancelled dialog chose nothing.
class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    // `today` comes from the caller's clock; `first` and `last` bound both days.
    DateRangeDialog(DateRange start, QDate today, QDate first, QDate last, QWidget* parent = nullptr);

    DateRange range() const { return m_range; }
    std::optional<DateRange> chosen() const;

    static const QList<QuickRange>& quickRanges();
    static QString labelOf(QuickRange quick);
    // The days of a quick range on a given day: "7 Days" is today and the six before.
    static DateRange rangeOf(QuickRange quick, QDate today);
    // The quick range that gives exactly these days today, if any.
    static std::optional<QuickRange> quickOf(const DateRange& range, QDate today);
    // A day typed or picked for one end: kept within the bounds, and the other
    // end follows so that from is never after to.
    static DateRange withFrom(const DateRange& range, QDate from, QDate first, QDate last);
    static DateRange withTo(const DateRange& range, QDate to, QDate first, QDate last);

private:
    void showRange(const DateRange& range);

    DateRange m_range;
    QDate m_today;
    QDate m_first;
    QDate m_last;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QList<QPushButton*> m_quick;
    bool m_showing = false;
};

} // namespace pos
