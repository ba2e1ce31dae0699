/*
 * Holds returns while their outcome is open and closes them in one of two ways. A row is kept
 * first, marked just before a request goes out, then settled as booked or refused; both
 * settlements drop the row and adjust the sales tables in the same transaction. The coroutines
 * copy their arguments into a job for the database worker, and the static forms do the SQL. The
 * kept count can be read once or watched.
 */
#include "core/db/kept_return_store.h"

namespace pos {

namespace {

// Shared by both settlements. An id that is not kept deletes nothing and marks nothing, so
// settling the same return twice does not fail here.
void forgetKeptReturn(Connection& c, const QString& eventId)
{
    c.execute(QStringLiteral("DELETE FROM \"kept_returns\" WHERE \"event_id\" = ?"), {eventId});
    if (c.changes() > 0) {
        c.markChanged(QStringLiteral("kept_returns"));
    }
}

} // namespace

void KeptReturnStore::keepReturnIn(Connection& c, const KeptReturnRow& row) { c.insert(KeptReturnsCompanion::fromRow(row)); }

QCoro::Task<void> KeptReturnStore::keepReturn(KeptReturnRow row)
{
    const auto job = [row](Connection& c) { keepReturnIn(c, row); };
    co_await m_db.run(job);
}

std::vector<KeptReturnRow> KeptReturnStore::keptReturnsIn(Connection& c)
{
    // The rowid settles equal creation times in order of insertion.
    return c.select<KeptReturns>(QStringLiteral("SELECT * FROM \"kept_returns\" ORDER BY \"created_at\", rowid"));
}

QCoro::Task<std::vector<KeptReturnRow>> KeptReturnStore::keptReturns()
{
    const auto job = [](Connection& c) { return keptReturnsIn(c); };
    std::vector<KeptReturnRow> rows = co_await m_db.run(job);
    co_return rows;
}

bool KeptReturnStore::markReturnSentIn(Connection& c, const QString& eventId, const QDateTime& now)
{
    // Reading and stamping in one transaction lets only one caller get false for a kept row.
    return c.transaction([&] {
        const std::optional<SqlValue> sent
            = c.scalar(QStringLiteral("SELECT \"sent_at\" FROM \"kept_returns\" WHERE \"event_id\" = ?"), {eventId});
        // Two levels of absence: an empty optional means no such row, a null value means a row not
        // yet sent. A fresh row is stamped and answers false; the next call finds the stamp,
        // answers true and leaves the first time in place.
        if (!sent || !sent->isNull()) {
            return true;
        }
        c.execute(QStringLiteral("UPDATE \"kept_returns\" SET \"sent_at\" = ? WHERE \"event_id\" = ?"), {now, eventId});
        return false;
    });
}

QCoro::Task<bool> KeptReturnStore::markReturnSent(QString eventId)
{
    const QDateTime now = m_clock.now();
    const auto job = [eventId, now](Connection& c) { return markReturnSentIn(c, eventId, now); };
    const bool sentBefore = co_await m_db.run(job);
    co_return sentBefore;
}

qint64 KeptReturnStore::keptReturnCountIn(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM \"kept_returns\""))->toInteger();
}

QCoro::Task<qint64> KeptReturnStore::keptReturnCount()
{
    const auto job = [](Connection& c) { return keptReturnCountIn(c); };
    const qint64 count = co_await m_db.run(job);
    co_return count;
}

std::unique_ptr<QueryWatch<qint64>> KeptReturnStore::watchKeptReturnCount()
{
    return m_db.watch<qint64>(QSet<QString>{QLatin1String(KeptReturns::sqlName)}, &keptReturnCountIn);
}

bool KeptReturnStore::settleBookedReturnIn(
    Connection& c, const QString& eventId, const std::optional<BookedSale>& sale, const QDateTime& now)
{
    return c.transaction([&] {
        forgetKeptReturn(c, eventId);
        // The kept row is gone by now in either case; only the recording is skipped. False
        // therefore covers both no replacement sale and one stored earlier.
        if (!sale || c.scalar(QStringLiteral("SELECT 1 FROM \"sales\" WHERE \"id\" = ?"), {sale->saleId})) {
            return false;
        }
        SalesStore::recordBookedSaleIn(c, *sale, now);
        return true;
    });
}

QCoro::Task<bool> KeptReturnStore::settleBookedReturn(QString eventId, std::optional<BookedSale> sale)
{
    const QDateTime now = m_clock.now();
    const auto job = [eventId, sale, now](Connection& c) { return settleBookedReturnIn(c, eventId, sale, now); };
    const bool recorded = co_await m_db.run(job);
    co_return recorded;
}

void KeptReturnStore::settleRefusedReturnIn(Connection& c, const QString& eventId, std::optional<qint64> invoiceSequence)
{
    // If giving the number back throws, the transaction also restores the kept row, so the two
    // cannot drift apart.
    c.transaction([&] {
        forgetKeptReturn(c, eventId);
        // A return that reserved no invoice number has nothing to give back.
        if (invoiceSequence) {
            SalesStore::releaseInvoiceNumberIn(c, *invoiceSequence);
        }
    });
}

QCoro::Task<void> KeptReturnStore::settleRefusedReturn(QString eventId, std::optional<qint64> invoiceSequence)
{
    const auto job = [eventId, invoiceSequence](Connection& c) { settleRefusedReturnIn(c, eventId, invoiceSequence); };
    co_await m_db.run(job);
}

} // namespace pos
