/*
 * Loads today's totals and sends the day's closing record to the office. One send posts straight
 * through the backend API and gives one fixed sentence for every failure. The other goes through a
 * keyed send made by dayCloseSend, which knows whether an earlier attempt ended without a known
 * outcome and words the failure itself. Both turn the typed count into paise before a new record
 * is built.
 */
#include "features/sales/day_close.h"

#include "core/api/backend_api.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "utils/fmt.h"
#include "utils/json.h"

namespace pos {

QCoro::Task<DayTotals> loadTodayTotals(ProviderContainer& container)
{
    const QDateTime now = container.read(clockProvider)->now();
    // Held here until the totals are in, because loadDayTotals takes the database by reference and
    // does not own it.
    std::shared_ptr<AppDb> db = container.read(dbProvider);
    QCoro::Task<DayTotals> adding = loadDayTotals(*db, now);
    DayTotals totals = co_await std::move(adding);
    co_return totals;
}

std::optional<qint64> countedMinorOf(const QString& text) { return parseRupeesToMinor(text); }

QCoro::Task<void> sendDayClose(
    BackendApi& api, DayTotals totals, std::optional<QString> closedBy, QString countedText, QString note)
{
    const std::optional<qint64> counted = countedMinorOf(countedText);
    if (!counted) {
        throw DayCloseException(QStringLiteral("Enter the cash counted, like 2500 or 2500.50."));
    }
    bool sent = false;
    QString detail;
    try {
        QCoro::Task<void> posting = api.closeDay(totals.toBody(closedBy, *counted, note));
        co_await std::move(posting);
        sent = true;
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("unknown failure");
    }
    // Thrown after the handlers so that both kinds of failure share one sentence; only the detail
    // differs.
    if (!sent) {
        throw DayCloseException(QStringLiteral("The day could not be closed. Check the connection and try again."), detail);
    }
}

KeyedBoSend dayCloseSend(const QDate& day)
{
    KeyedBoSend send("POST", QStringLiteral("/day-close"), QStringLiteral("Close the day"));
    send.withoutCashier().within(day.toString(Qt::ISODate));
    return send;
}

QCoro::Task<void> sendDayClose(ProviderContainer& ref, KeyedBoSend send, DayTotals totals, std::optional<QString> closedBy,
    QString countedText, QString note)
{
    Json body = Json::object();
    // After an unknown outcome the body stays empty and the typed count is not even checked, since
    // the earlier record is what goes out again. An unreadable count therefore cannot block the
    // repeat.
    if (!send.outcomeUnknown()) {
        const std::optional<qint64> counted = countedMinorOf(countedText);
        if (!counted) {
            throw DayCloseException(QStringLiteral("Enter the cash counted, like 2500 or 2500.50."));
        }
        body = totals.toBody(closedBy, *counted, note);
    }
    std::exception_ptr failure;
    QString detail;
    try {
        QCoro::Task<Json> posting = send.send(ref, std::move(body));
        co_await std::move(posting);
        // Success leaves here, so the throw at the end is reached only with failure set.
        co_return;
    } catch (const std::exception& e) {
        failure = std::current_exception();
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        failure = std::current_exception();
        detail = QStringLiteral("unknown failure");
    }
    // A refusal says the office's own reason.
    throw DayCloseException(
        send.failureSentence(failure, QStringLiteral("The day could not be closed. Check the connection and try again.")),
        detail);
}

} // namespace pos
