/*
 * Shows a calendar inside an AppDialog and gives back the day selected in it. pickDay builds the
 * dialog and awaits its close, reading chosen() as it finishes. The bounds limit both the calendar
 * and the day it opens on.
 */
#include "widgets/dialogs/day_picker_dialog.h"

#include "widgets/dialogs/await_dialog.h"

#include <QCalendarWidget>

namespace pos {

QDate DayPickerDialog::openingDay(QDate shown, QDate first, QDate last)
{
    // An invalid bound is skipped. With bounds 10 to 20 March, 3 March opens on the 10th and 25
    // March on the 20th.
    if (first.isValid() && shown < first) {
        return first;
    }
    if (last.isValid() && shown > last) {
        return last;
    }
    return shown;
}

DayPickerDialog::DayPickerDialog(const QString& title, QDate shown, QDate first, QDate last, QWidget* parent) :
    AppDialog(title, QString(), QStringLiteral("Choose"), parent), m_calendar(new QCalendarWidget)
{
    setObjectName(QStringLiteral("dayPicker"));
    m_calendar->setObjectName(QStringLiteral("dayPickerCalendar"));
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(openingDay(shown, first, last));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMinimumHeight(260);
    addContent(m_calendar);
    setContentWidth(360);
}

std::optional<QDate> DayPickerDialog::chosen() const
{
    // The calendar has a day selected from the start, so without this test a cancel would return
    // the opening day.
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    return m_calendar->selectedDate();
}

QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, QString title, QDate shown, QDate first, QDate last)
{
    auto* dialog = new DayPickerDialog(title, shown, first, last, context);
    const auto picked = [](const DayPickerDialog& d) { return d.chosen(); };
    QCoro::Task<std::optional<QDate>> closing = awaitDialog(dialog, picked);
    std::optional<QDate> day = co_await std::move(closing);
    co_return day;
}

} // namespace pos
