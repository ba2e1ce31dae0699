#pragma once

#include "widgets/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QDate>
#include <optional>

class QCalendarWidget;

namespace pos {

// One day from a calendar that offers only the days from `first` to `last`,
// opening on `shown`. "Choose" takes the day; any other close picks none.
class DayPickerDialog : public AppDialog {
    Q_OBJECT
public:
    DayPickerDialog(const QString& title, QDate shown, QDate first, QDate last, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    // The day picked once accepted; none otherwise.
    std::optional<QDate> chosen() const;

    // The day a calendar opens on: `shown` kept within the bounds.
    static QDate openingDay(QDate shown, QDate first, QDate last);

private:
    QCalendarWidget* m_calendar;
};

QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, QString title, QDate shown, QDate first, QDate last);

} // namespace pos
