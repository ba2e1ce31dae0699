/*
 * Keeps the upload queue in sync_outbox together with the uploaded_at marks in sales, and reads
 * the sync log from both. enqueueIn adds an entry, pendingOutboxIn reads the oldest batch, and
 * markSentIn or markRejectedIn then moves each entry out of pending; saveAnswersIn matches rows
 * only after markSentIn has run. The coroutines copy their arguments, and the time where one is
 * needed, into a job and await it on m_db. The static In forms do the work on a given Connection,
 * so a caller can make them part of its own transaction. Raw updates name the table they touched
 * through markChanged; the watches list the tables they depend on.
 */
#include "core/db/outbox_store.h"

#include "core/db/outbox_status.h"
#include "utils/json.h"

namespace pos {

namespace {

const QString kPending = outboxStatusText(OutboxStatus::Pending);
const QString kSent = outboxStatusText(OutboxStatus::Sent);
const QString kRejected = outboxStatusText(OutboxStatus::Rejected);

// Keeps each statement well under the engine's limit of 999 bound values.
constexpr qsizetype kIdsPerStatement = 500;

// Builds the placeholder list for an IN clause: 3 gives "?,?,?". Zero gives an empty string; the
// callers here pass at least one id.
QString marks(qsizetype n)
{
    QString out;
    out.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i) {
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    }
    return out;
}

// Calls fn(chunk) for slices of ids small enough for one statement.
template <class F>
void inChunks(const QList<qint64>& ids, F&& fn)
{
    // mid() cuts the last slice short, so 1200 ids give calls with 500, 500 and 200. An empty list
    // makes no call, so fn never has to build an empty IN clause.
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        fn(ids.mid(from, kIdsPerStatement));
    }
}

// Values bind by position, so the point at which this is called must match where the IN list
// stands in the statement's text.
void appendIds(SqlParams& params, const QList<qint64>& ids)
{
    for (qint64 id : ids) {
        params.emplace_back(id);
    }
}

// A null column stays apart from a stored 0, which would read as the start of 1970.
std::optional<QDateTime> optionalTime(const SqlValue& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(v.toInteger());
}

// Null means no text was stored; an empty string that was stored comes back as an empty string.
std::optional<QString> optionalText(const SqlValue& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return v.toText();
}

// COUNT gives one row even when nothing matches; the fallback to 0 covers a missing or null
// result.
qint64 countWithStatus(Connection& c, const QString& status)
{
    const auto n = c.scalar(QStringLiteral("SELECT COUNT(\"id\") FROM \"sync_outbox\" WHERE \"status\" = ?"), {status});
    return n && !n->isNull() ? n->toInteger() : 0;
}

// Sets uploaded_at on the sales of the given entries. A sale's id is its
// payload's "event_id", so each is found by its key; only an entry whose
// payload does not lead to its sale falls back to a search by outbox_id,
// which reads every sale.
void markSalesUploaded(Connection& c, const QList<qint64>& entryIds, const QDateTime& now)
{
    SqlParams pick;
    appendIds(pick, entryIds);
    QList<std::pair<qint64, QString>> entries;
    // The rows are copied into a list first, so this read is over before the updates below start
    // on the same connection.
    c.query(
        QStringLiteral("SELECT \"id\", \"payload_json\" FROM \"sync_outbox\" WHERE \"id\" IN (%1)").arg(marks(entryIds.size())),
        pick, [&](const ResultRow& r) {
            entries.append({r.integer(0), r.text(1)});
        });
    int changed = 0;
    QList<qint64> unmatched;
    for (const auto& [entryId, payload] : entries) {
        // With exceptions turned off, malformed text gives a discarded value, for which
        // is_object() is false. A damaged payload therefore ends up in unmatched instead of
        // stopping the whole upload mark.
        const Json j = Json::parse(payload.toStdString(), nullptr, false);
        const auto event = j.is_object() ? j.find("event_id") : j.end();
        if (j.is_object() && event != j.end() && event->is_string()) {
            // The outbox_id condition keeps a payload that carries another sale's id from marking
            // that sale; the update then changes nothing and the entry goes to the fallback.
            c.execute(QStringLiteral("UPDATE \"sales\" SET \"uploaded_at\" = ? WHERE \"id\" = ? AND \"outbox_id\" = ?"),
                {now, QString::fromStdString(event->get<std::string>()), entryId});
            // changes() speaks for the last statement only, so it has to be read before the next
            // update runs.
            if (c.changes() > 0) {
                changed += c.changes();
                continue;
            }
        }
        unmatched.append(entryId);
    }
    // One statement covers all the leftovers, so the costly search runs at most once per call
    // rather than once per entry.
    if (!unmatched.isEmpty()) {
        // The time goes in first because the SET placeholder stands before the IN list.
        SqlParams params{now};
        appendIds(params, unmatched);
        c.execute(
            QStringLiteral("UPDATE \"sales\" SET \"uploaded_at\" = ? WHERE \"outbox_id\" IN (%1)").arg(marks(unmatched.size())),
            params);
        changed += c.changes();
    }
    // An entry may have no sale pointing at it. Naming the table only after a real change spares
    // the sales watches a needless new read.
    if (changed > 0) {
        c.markChanged(QLatin1String(Sales::sqlName));
    }
}

} // namespace

// Sets neither status nor attempts, so the entry starts with the table's own defaults. It opens no
// transaction: a sale calls it inside its own, and the entry and the sale row then stand or fall
// together.
qint64 OutboxStore::enqueueIn(Connection& c, const QString& payloadJson, const QDateTime& now)
{
    return c.insert(SyncOutboxCompanion()
                        .set(&OutboxEntry::type, QStringLiteral("sale"))
                        .set(&OutboxEntry::payloadJson, payloadJson)
                        .set(&OutboxEntry::createdAt, now));
}

QCoro::Task<qint64> OutboxStore::enqueue(QString payloadJson)
{
    const QDateTime now = m_clock.now();
    // The job owns copies of all it uses, since it runs later and on another thread. As a named
    // local it also lives in the coroutine frame until the await is over.
    const auto job = [payloadJson, now](Connection& c) { return enqueueIn(c, payloadJson, now); };
    const qint64 id = co_await m_db.run(job);
    co_return id;
}

// Ids follow the order of queueing, so the oldest go first. With 120 pending entries this gives
// the first 50, and gives the same 50 again until some of them leave the pending state.
QList<OutboxEntry> OutboxStore::pendingOutboxIn(Connection& c)
{
    QList<OutboxEntry> entries;
    c.query(QStringLiteral("SELECT * FROM \"sync_outbox\" WHERE \"status\" = ? ORDER BY \"id\" LIMIT ?"), {kPending, uploadBatch},
        [&](const ResultRow& r) { entries.append(r.as<SyncOutbox>()); });
    return entries;
}

QCoro::Task<QList<OutboxEntry>> OutboxStore::pendingOutbox()
{
    const auto job = [](Connection& c) { return pendingOutboxIn(c); };
    QList<OutboxEntry> entries = co_await m_db.run(job);
    co_return entries;
}

// Each slice first picks the ids still pending, then updates just those. Passing an id again is
// harmless to its row: it is no longer pending, so it is not picked.
void OutboxStore::markSentIn(Connection& c, const QList<qint64>& ids, const QDateTime& now)
{
    c.transaction([&] {
        inChunks(ids, [&](const QList<qint64>& chunk) {
            // Only pending entries move; an entry already sent keeps its
            // times and its sale keeps its uploaded_at.
            SqlParams pick{kPending};
            // The status is already in pick and its placeholder comes first. A full slice binds
            // 501 values here and at most 502 in the update below.
            appendIds(pick, chunk);
            QList<qint64> pending;
            c.query(QStringLiteral("SELECT \"id\" FROM \"sync_outbox\" WHERE \"status\" = ? AND \"id\" IN (%1)")
                        .arg(marks(chunk.size())),
                pick, [&](const ResultRow& r) { pending.append(r.integer(0)); });
            // Leaves only this slice's callback; the remaining slices still run.
            if (pending.isEmpty()) {
                return;
            }
            SqlParams entries{kSent, now};
            appendIds(entries, pending);
            // The update needs no status test of its own, because the ids were picked as pending
            // in this same transaction.
            c.execute(QStringLiteral("UPDATE \"sync_outbox\" SET \"status\" = ?, \"sent_at\" = ? WHERE \"id\" IN (%1)")
                          .arg(marks(pending.size())),
                entries);
            c.markChanged(QLatin1String(SyncOutbox::sqlName));
            // Gets the pending ids, not the whole slice, and the same time, so a sale's
            // uploaded_at equals its entry's sent_at.
            markSalesUploaded(c, pending, now);
        });
    });
}

QCoro::Task<void> OutboxStore::markSent(QList<qint64> ids)
{
    const QDateTime now = m_clock.now();
    const auto job = [ids, now](Connection& c) { markSentIn(c, ids, now); };
    co_await m_db.run(job);
}

// Runs one update per entry, since each has its own text. An id that is unknown or no longer
// pending matches no row and is passed over without an error.
void OutboxStore::markRejectedIn(Connection& c, const QMap<qint64, QString>& refusals, const QDateTime& now)
{
    c.transaction([&] {
        for (auto it = refusals.constBegin(); it != refusals.constEnd(); ++it) {
            // sent_at holds the time of the refusal here, so a filled sent_at alone does not mean
            // the entry was accepted; status has to be read with it.
            c.update(SyncOutboxCompanion()
                         .set(&OutboxEntry::status, kRejected)
                         .set(&OutboxEntry::lastError, it.value())
                         .set(&OutboxEntry::sentAt, now),
                QStringLiteral("\"id\" = ? AND \"status\" = ?"), {it.key(), kPending});
        }
    });
}

QCoro::Task<void> OutboxStore::markRejected(QMap<qint64, QString> refusals)
{
    const QDateTime now = m_clock.now();
    const auto job = [refusals, now](Connection& c) { markRejectedIn(c, refusals, now); };
    co_await m_db.run(job);
}

// Counts rows, not ids: of three ids with one already sent, the result is 2. An id given twice
// within one slice is raised once.
int OutboxStore::bumpAttemptsIn(Connection& c, const QList<qint64>& ids)
{
    int changed = 0;
    inChunks(ids, [&](const QList<qint64>& chunk) {
        SqlParams params;
        appendIds(params, chunk);
        // Added after the ids because the status placeholder follows the IN list in this
        // statement.
        params.emplace_back(kPending);
        c.execute(QStringLiteral("UPDATE sync_outbox SET attempts = attempts + 1 WHERE id IN (%1) AND status = ?")
                      .arg(marks(chunk.size())),
            params);
        changed += c.changes();
        c.markChanged(QLatin1String(SyncOutbox::sqlName));
    });
    return changed;
}

QCoro::Task<int> OutboxStore::bumpAttempts(QList<qint64> ids)
{
    const auto job = [ids](Connection& c) { return bumpAttemptsIn(c, ids); };
    const int changed = co_await m_db.run(job);
    co_return changed;
}

// The entry must already be sent. Answers saved before markSentIn has moved it match no row and
// are dropped silently, so the order of the two calls matters.
void OutboxStore::saveAnswersIn(Connection& c, const QMap<qint64, SaleAnswer>& answers)
{
    c.transaction([&] {
        for (auto it = answers.constBegin(); it != answers.constEnd(); ++it) {
            c.update(SyncOutboxCompanion()
                         .set(&OutboxEntry::serverRef, it.value().orderNumber)
                         .set(&OutboxEntry::flagsJson, flagsToJson(it.value().flags)),
                QStringLiteral("\"id\" = ? AND \"status\" = ?"), {it.key(), kSent});
        }
    });
}

QCoro::Task<void> OutboxStore::saveAnswers(QMap<qint64, SaleAnswer> answers)
{
    const auto job = [answers](Connection& c) { saveAnswersIn(c, answers); };
    co_await m_db.run(job);
}

// The test against '{}' leaves out payloads already blanked, so a second run with the same time
// returns 0. Refused entries keep their payload however old they are.
int OutboxStore::scrubOldPayloadsIn(Connection& c, const QDateTime& now)
{
    // Only a sent_at strictly before the cutoff counts, so an entry sent exactly 90 days ago is
    // kept; a null sent_at never matches.
    const QDateTime cutoff = now.addSecs(-retentionSecs);
    // The constants stay in the text so an index limited to payloads not
    // yet blanked can serve it: the engine matches such an index only
    // against literal terms.
    static const QString scrub = QStringLiteral(
        "UPDATE sync_outbox SET payload_json = '{}' WHERE status = '%1' AND payload_json <> '{}' AND sent_at < ?")
                                     .arg(kSent);
    c.execute(scrub, {cutoff});
    const int changed = c.changes();
    c.markChanged(QLatin1String(SyncOutbox::sqlName));
    return changed;
}

QCoro::Task<int> OutboxStore::scrubOldPayloads()
{
    const QDateTime now = m_clock.now();
    const auto job = [now](Connection& c) { return scrubOldPayloadsIn(c, now); };
    const int changed = co_await m_db.run(job);
    co_return changed;
}

std::unique_ptr<QueryWatch<qint64>> OutboxStore::watchPendingCount()
{
    return m_db.watch<qint64>(
        QSet<QString>{QLatin1String(SyncOutbox::sqlName)}, [](Connection& c) { return countWithStatus(c, kPending); });
}

std::unique_ptr<QueryWatch<qint64>> OutboxStore::watchRejectedCount()
{
    return m_db.watch<qint64>(
        QSet<QString>{QLatin1String(SyncOutbox::sqlName)}, [](Connection& c) { return countWithStatus(c, kRejected); });
}

// Reads the counts and the page on one connection. The status narrows only the rows, never the
// counts, so a filtered screen can still show the totals of the others.
SyncLogPage OutboxStore::syncLogPageIn(
    Connection& c, const QDateTime& since, const std::optional<QString>& status, int offset, int limit)
{
    SyncLogPage page;
    // Counted over the whole window, not over the rows read: a refused bill
    // stays counted however many newer ones follow. The entries are found
    // by the status index and by their id, so no entry's payload is read.
    c.query(QStringLiteral("SELECT (SELECT COUNT(*) FROM \"sales\" s WHERE s.\"created_at\" >= ?1 AND s.\"outbox_id\" IS NOT NULL "
                           "AND EXISTS (SELECT 1 FROM \"sync_outbox\" o WHERE o.\"id\" = s.\"outbox_id\")), "
                           "(SELECT COUNT(*) FROM \"sync_outbox\" o INDEXED BY \"sync_outbox_status\" WHERE o.\"status\" = ?2 "
                           "AND o.\"id\" IN (SELECT \"outbox_id\" FROM \"sales\" WHERE \"created_at\" >= ?1)), "
                           "(SELECT COUNT(*) FROM \"sync_outbox\" o INDEXED BY \"sync_outbox_status\" WHERE o.\"status\" = ?3 "
                           "AND o.\"id\" IN (SELECT \"outbox_id\" FROM \"sales\" WHERE \"created_at\" >= ?1))"),
        {since, kPending, kRejected}, [&](const ResultRow& r) {
            // The first count includes sales already sent. With ten sales, of which two wait and
            // one was refused, the three values are 10, 2 and 1.
            page.counts.all = r.integer(0);
            page.counts.waiting = r.integer(1);
            page.counts.notAccepted = r.integer(2);
        });
    // The page's sales first, then their queue entries: joining every sale
    // of the window would read every entry's payload pages. A sale whose
    // entry is gone is left out before the page is cut, so it leaves no hole.
    SqlParams params{since};
    QString which = QStringLiteral("EXISTS (SELECT 1 FROM \"sync_outbox\" o WHERE o.\"id\" = \"sales\".\"outbox_id\")");
    if (status) {
        // INDEXED BY makes the statement fail if that index is missing or cannot serve it, so
        // renaming or dropping sync_outbox_status breaks this query and the counts above.
        which = QStringLiteral("\"outbox_id\" IN (SELECT \"id\" FROM \"sync_outbox\" INDEXED BY \"sync_outbox_status\" "
                               "WHERE \"status\" = ?)");
        // These placeholders are unnumbered, so the order here must follow the text: since, the
        // status if given, limit, then offset.
        params.emplace_back(*status);
    }
    params.emplace_back(qint64(limit));
    params.emplace_back(qint64(offset));
    // Times have whole seconds, so outbox_id breaks ties and keeps a sale from changing pages
    // between reads. The order is stated again outside because a join does not promise to keep
    // that of its inner query.
    c.query(QStringLiteral("SELECT s.\"invoice_number\", s.\"total_minor\", s.\"created_at\", o.\"status\", o.\"attempts\", "
                           "o.\"sent_at\", o.\"last_error\", o.\"server_ref\", o.\"flags_json\" FROM "
                           "(SELECT \"invoice_number\", \"total_minor\", \"created_at\", \"outbox_id\" FROM \"sales\" "
                           "WHERE \"created_at\" >= ? AND \"outbox_id\" IS NOT NULL AND ")
            + which
            + QStringLiteral(" ORDER BY \"created_at\" DESC, \"outbox_id\" DESC LIMIT ? OFFSET ?) s "
                             "INNER JOIN \"sync_outbox\" o ON o.\"id\" = s.\"outbox_id\" "
                             "ORDER BY s.\"created_at\" DESC, s.\"outbox_id\" DESC"),
        params, [&](const ResultRow& r) {
            SyncLogRow row;
            row.invoiceNumber = r.text(0);
            row.totalMinor = r.integer(1);
            row.createdAt = QDateTime::fromSecsSinceEpoch(r.integer(2));
            row.status = r.text(3);
            row.attempts = r.integer(4);
            row.sentAt = optionalTime(r.value(5));
            row.lastError = optionalText(r.value(6));
            row.serverRef = optionalText(r.value(7));
            row.flags = flagsFromJson(optionalText(r.value(8)));
            page.rows.append(row);
        });
    return page;
}

std::unique_ptr<QueryWatch<QList<SyncLogRow>>> OutboxStore::watchSyncLog()
{
    // Taken once and held by the lambda, so later runs of the watch use the same start of the
    // window.
    const QDateTime since = m_clock.now().addSecs(-retentionSecs);
    const auto read = [since](Connection& c) { return syncLogPageIn(c, since, std::nullopt, 0, syncLogLimit).rows; };
    return m_db.watch<QList<SyncLogRow>>(QSet<QString>{QLatin1String(Sales::sqlName), QLatin1String(SyncOutbox::sqlName)}, read);
}

std::unique_ptr<QueryWatch<SyncLogPage>> OutboxStore::watchSyncLogPage(std::optional<QString> status, int page)
{
    const QDateTime since = m_clock.now().addSecs(-retentionSecs);
    // A negative page is read as page 0; page 2 skips twice syncLogPageSize rows. A page past the
    // end gives no rows, but still the counts.
    const int offset = std::max(0, page) * syncLogPageSize;
    const auto read
        = [since, status, offset](Connection& c) { return syncLogPageIn(c, since, status, offset, syncLogPageSize); };
    return m_db.watch<SyncLogPage>(QSet<QString>{QLatin1String(Sales::sqlName), QLatin1String(SyncOutbox::sqlName)}, read);
}

// MIN over no rows is null, so oldest is empty when nothing is pending. The pending status is
// bound twice because each plain placeholder takes its own value.
QueueReport OutboxStore::queueReportIn(Connection& c)
{
    QueueReport report;
    // Three lookups by status rather than one pass over every entry, so the
    // cost follows the unsent and refused entries, not the whole history.
    c.query(QStringLiteral("SELECT (SELECT COUNT(*) FROM sync_outbox WHERE status = ?) AS unsent, "
                           "(SELECT COUNT(*) FROM sync_outbox WHERE status = ?) AS refused, "
                           "(SELECT MIN(created_at) FROM sync_outbox WHERE status = ?) AS oldest"),
        {kPending, kRejected, kPending}, [&](const ResultRow& r) {
            report.unsent = r.integer(0);
            report.refused = r.integer(1);
            report.oldest = optionalTime(r.value(2));
        });
    return report;
}

QCoro::Task<QueueReport> OutboxStore::queueReport()
{
    const auto job = [](Connection& c) { return queueReportIn(c); };
    QueueReport report = co_await m_db.run(job);
    co_return report;
}

} // namespace pos
