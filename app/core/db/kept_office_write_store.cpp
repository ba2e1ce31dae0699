/*
 * Keeps at most one pending back-office write per name through this path, so a repeated attempt
 * gets the earlier row back instead of adding a second. A write is kept first, then forgotten by
 * name and key once its outcome is known; the list and the count read what remains. The coroutines
 * run the SQL as jobs on the database worker.
 */
#include "core/db/kept_office_write_store.h"

namespace pos {

std::optional<KeptOfficeWriteRow> KeptOfficeWriteStore::keepOfficeWriteIn(Connection& c, const KeptOfficeWriteRow& row)
{
    // The look-up and the insert share one transaction, so no write of the same name can be stored
    // between them.
    return c.transaction([&]() -> std::optional<KeptOfficeWriteRow> {
        std::vector<KeptOfficeWriteRow> kept = c.select<KeptOfficeWrites>(
            QStringLiteral("SELECT * FROM \"kept_office_writes\" WHERE \"write\" = ?"), {row.write});
        if (!kept.empty()) {
            return kept.front();
        }
        c.insert(KeptOfficeWritesCompanion::fromRow(row));
        // Empty means the new row was stored; a returned row means the caller's was dropped.
        return std::nullopt;
    });
}

QCoro::Task<std::optional<KeptOfficeWriteRow>> KeptOfficeWriteStore::keepOfficeWrite(KeptOfficeWriteRow row)
{
    // Replaces whatever time the caller set, and must come before the job copies the row.
    row.keptAt = m_clock.now();
    const auto job = [row](Connection& c) { return keepOfficeWriteIn(c, row); };
    std::optional<KeptOfficeWriteRow> earlier = co_await m_db.run(job);
    co_return earlier;
}

void KeptOfficeWriteStore::forgetOfficeWriteIn(Connection& c, const QString& write, const QString& changeKey)
{
    // Both must match: forgetting a name under key A leaves a row kept under key B.
    c.execute(QStringLiteral("DELETE FROM \"kept_office_writes\" WHERE \"write\" = ? AND \"change_key\" = ?"),
        {write, changeKey});
}

QCoro::Task<void> KeptOfficeWriteStore::forgetOfficeWrite(QString write, QString changeKey)
{
    const auto job = [write, changeKey](Connection& c) { forgetOfficeWriteIn(c, write, changeKey); };
    co_await m_db.run(job);
}

std::vector<KeptOfficeWriteRow> KeptOfficeWriteStore::keptOfficeWritesIn(Connection& c)
{
    return c.select<KeptOfficeWrites>(QStringLiteral("SELECT * FROM \"kept_office_writes\" ORDER BY \"kept_at\", rowid"));
}

QCoro::Task<std::vector<KeptOfficeWriteRow>> KeptOfficeWriteStore::keptOfficeWrites()
{
    const auto job = [](Connection& c) { return keptOfficeWritesIn(c); };
    std::vector<KeptOfficeWriteRow> rows = co_await m_db.run(job);
    co_return rows;
}

QCoro::Task<qint64> KeptOfficeWriteStore::keptOfficeWriteCount()
{
    // A count without grouping yields one row even for an empty table, so the result can be
    // dereferenced.
    const auto job = [](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM \"kept_office_writes\""))->toInteger(); };
    const qint64 count = co_await m_db.run(job);
    co_return count;
}

} // namespace pos
