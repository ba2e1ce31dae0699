#pragma once

#include "models/transfer/sale_answer.h"
#include "core/db/sql_database.h"
#include "core/db/sync_log_row.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <memory>
#include <optional>

namespace pos {

// One-shot summary of the queue for the heartbeat and the day close.
struct QueueReport {
    std::optional<QDateTime> oldest; // creation time of the oldest pending entry
    qint64 refused = 0;
    qint64 unsent = 0;
};

// The upload queue: what is pending, what the backend answered, and the sync log.
// Part of AppDb; every operation runs on the database worker. The clock is
// read by the caller before a job is queued; the ...In forms take that time.
//
// Status rules: an entry starts "pending" (or "sent" for a sale the backend
// booked itself); only a pending entry becomes "sent" or "rejected" or has
// its attempts raised; a rejected entry never changes again; only a sent
// entry takes answers and has its payload blanked. The operations below
// leave entries in any other state alone.
class OutboxStore {
public:
    static constexpr int uploadBatch = 50;
    static constexpr int syncLogLimit = 200;
    static constexpr qint64 retentionSecs = 90LL * 24 * 60 * 60;

    // Queues a sale payload as a pending entry created `now`; returns its id.
    QCoro::Task<qint64> enqueue(QString payloadJson);
    static qint64 enqueueIn(Connection& c, const QString& payloadJson, const QDateTime& now);

    // The oldest pending entries, at most 50, in upload order.
    QCoro::Task<QList<OutboxEntry>> pendingOutbox();
    static QList<OutboxEntry> pendingOutboxIn(Connection& c);

    // Pending entries become "sent" and their sales get uploaded_at; all or
    // none, and inside a caller's transaction when there is one.
    QCoro::Task<void> markSent(QList<qint64> ids);
    static void markSentIn(Connection& c, const QList<qint64>& ids, const QDateTime& now);

    // Pending entries become "rejected" with the backend's text. Their
    // sales stay not uploaded.
    QCoro::Task<void> markRejected(QMap<qint64, QString> refusals);
    static void markRejectedIn(Connection& c, const QMap<qint64, QString>& refusals, const QDateTime& now);

    // One more unanswered upload for each pending entry; returns how many changed.
    QCoro::Task<int> bumpAttempts(QList<qint64> ids);
    static int bumpAttemptsIn(Connection& c, const QList<qint64>& ids);

    // The backend's order number and remarks on sent entries.
    QCoro::Task<void> saveAnswers(QMap<qint64, SaleAnswer> answers);
    static void saveAnswersIn(Connection& c, const QMap<qint64, SaleAnswer>& answers);

    // Blanks to "{}" the payloads of entries sent more than 90 days ago;
    // returns how many changed.
    QCoro::Task<int> scrubOldPayloads();
    static int scrubOldPayloadsIn(Connection& c, const QDateTime& now);

    // Live counts; they run now and after every write to the queue.
    std::unique_ptr<QueryWatch<qint64>> watchPendingCount();
    std::unique_ptr<QueryWatch<qint64>> watchRejectedCount();

    // Sales of the 90 days before the watch was made (the window does not
    // move), joined to their queue entries, newest first, at most 200.
    std::unique_ptr<QueryWatch<QList<SyncLogRow>>> watchSyncLog();
    // The same window a page at a time: with `status`, only the sales whose
    // entry has it; page `page` (from 0) of syncLogPageSize rows, and the
    // counts of the whole window whatever the page.
    std::unique_ptr<QueryWatch<SyncLogPage>> watchSyncLogPage(std::optional<QString> status, int page);
    static SyncLogPage syncLogPageIn(
        Connection& c, const QDateTime& since, const std::optional<QString>& status, int offset, int limit);

    QCoro::Task<QueueReport> queueReport();
    static QueueReport queueReportIn(Connection& c);

protected:
    OutboxStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
