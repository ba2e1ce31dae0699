/*
 * Parks carts as rows and hands them back. A bill is inserted by holding, hidden from the list by
 * a recall that only stamps it, and removed by a delete or by the hold that replaces it. Stamps
 * left by an earlier run are cleared when the file opens, which puts those bills back on the list.
 * The public methods take the time and id first, then run the static forms on the database worker.
 */
#include "core/db/held_bill_store.h"

#include <QUuid>

namespace pos {

qint64 HeldBillStore::holdBillIn(
    Connection& c, const QString& id, const QDateTime& createdAt, const QString& label, const QString& payloadJson)
{
    // A plain insert: an id already taken fails rather than replacing a bill.
    return c.insert(HeldBillsCompanion::fromRow(HeldBillRow{id, createdAt, label, payloadJson, std::nullopt}));
}

std::vector<HeldBillRow> HeldBillStore::heldBillsIn(Connection& c)
{
    // Bills held within the same second: the later one first.
    return c.select<HeldBills>(QStringLiteral(
        "SELECT * FROM \"held_bills\" WHERE \"recalled_at\" IS NULL ORDER BY \"created_at\" DESC, rowid DESC"));
}

bool HeldBillStore::recallHeldBillIn(Connection& c, const QString& id, const QDateTime& at)
{
    // Matches on the id alone, so recalling a bill twice stamps it again and still answers true;
    // only an unknown id gives false.
    c.execute(QStringLiteral("UPDATE \"held_bills\" SET \"recalled_at\" = ? WHERE \"id\" = ?"), {at, id});
    if (c.changes() == 0) {
        return false;
    }
    c.markChanged(QStringLiteral("held_bills"));
    return true;
}

void HeldBillStore::releaseRecalledIn(Connection& c)
{
    // Runs while the file opens, before any watch has read it.
    c.execute(QStringLiteral("UPDATE \"held_bills\" SET \"recalled_at\" = NULL WHERE \"recalled_at\" IS NOT NULL"));
}

void HeldBillStore::deleteHeldBillIn(Connection& c, const QString& id)
{
    c.execute(QStringLiteral("DELETE FROM \"held_bills\" WHERE \"id\" = ?"), {id});
    if (c.changes() > 0) {
        c.markChanged(QStringLiteral("held_bills"));
    }
}

QCoro::Task<qint64> HeldBillStore::holdBill(QString label, QString payloadJson, std::optional<QString> replacing)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime now = m_clock.now();
    const auto job = [id, now, label, payloadJson, replacing](Connection& c) {
        // Inserted before the old bill goes: if the insert fails, the replaced bill is still
        // stored. A replaced id that no longer exists deletes nothing, and the hold still
        // succeeds.
        const qint64 row = holdBillIn(c, id, now, label, payloadJson);
        if (replacing) {
            deleteHeldBillIn(c, *replacing);
        }
        return row;
    };
    co_return co_await m_db.transaction(job);
}

QCoro::Task<bool> HeldBillStore::recallHeldBill(QString id)
{
    const QDateTime now = m_clock.now();
    const auto job = [id, now](Connection& c) { return recallHeldBillIn(c, id, now); };
    const bool marked = co_await m_db.run(job);
    co_return marked;
}

std::unique_ptr<HeldBillStore::HeldBillsWatch> HeldBillStore::watchHeldBills()
{
    return m_db.watch<std::vector<HeldBillRow>>({QStringLiteral("held_bills")}, &HeldBillStore::heldBillsIn);
}

QCoro::Task<void> HeldBillStore::deleteHeldBill(QString id)
{
    const auto job = [id](Connection& c) { deleteHeldBillIn(c, id); };
    co_await m_db.run(job);
}

} // namespace pos
