#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "features/sales/day_totals.h"
#include "utils/user_facing_exception.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

namespace pos {

class BackendApi;
class ProviderContainer;

// A day close that was not sent, with the sentence for the cashier.
class DayCloseException : public UserFacingException {
public:
    using UserFacingException::UserFacingException;
};

// The totals of today (the container's clock) from the container's
// database; fails when the local sales cannot be read.
QCoro::Task<DayTotals> loadTodayTotals(ProviderContainer& container);

// The cash counted as typed: paise, or none when it is not an amount.
std::optional<qint64> countedMinorOf(const QString& text);

// Checks the count, then posts the day's record. Fails with a
// DayCloseException: the count is not an amount (nothing is sent), or the
// post failed for any reason (one fixed sentence; the server's own message
// is not shown).
QCoro::Task<void> sendDayClose(
    BackendApi& api, DayTotals totals, std::optional<QString> closedBy, QString countedText, QString note);

// The dialog's close: the same record through its keyed send, so an answer
// lost on the way is sent again under the same key (nothing is closed twice)
// and said as such; after an unknown outcome the record that went goes again,
// whatever is typed. A refusal says the office's reason.
QCoro::Task<void> sendDayClose(ProviderContainer& ref, KeyedBoSend send, DayTotals totals, std::optional<QString> closedBy,
    QString countedText, QString note);

// The write the day close of `day` goes out with: its own "closed_by", no
// cashier added, "Close the day" pressed again after an unknown outcome.
KeyedBoSend dayCloseSend(const QDate& day);

} // namespace pos
