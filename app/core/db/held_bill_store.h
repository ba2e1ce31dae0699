#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

namespace pos {

// Parked carts.
// Part of AppDb; every operation runs on the database worker.
class HeldBillStore {
public:
    using HeldBillsWatch = QueryWatch<std::vector<HeldBillRow>>;

    // Parks a cart under a new random id, stamped now. The payload is kept
    // byte for byte and never read here. `replacing` (the bill the cart was
    // recalled from) goes in the same transaction, so a bill held again is
    // stored once. Returns the row id.
    QCoro::Task<qint64> holdBill(QString label, QString payloadJson, std::optional<QString> replacing = std::nullopt);
    // Marks the bill as taken into the cart: it leaves the list but stays
    // stored, since the cart lives only in memory. False when it is gone.
    QCoro::Task<bool> recallHeldBill(QString id);
    // The held bills not in the cart, newest first; again after every
    // committed write.
    std::unique_ptr<HeldBillsWatch> watchHeldBills();
    // Removes the bill, if it is still there.
    QCoro::Task<void> deleteHeldBill(QString id);

    // Worker-side forms, for callers composing one transaction.
    static qint64 holdBillIn(
        Connection& c, const QString& id, const QDateTime& createdAt, const QString& label, const QString& payloadJson);
    static std::vector<HeldBillRow> heldBillsIn(Connection& c);
    static bool recallHeldBillIn(Connection& c, const QString& id, const QDateTime& at);
    static void deleteHeldBillIn(Connection& c, const QString& id);
    // At start: no cart holds a bill yet, so every recalled one is offered again.
    static void releaseRecalledIn(Connection& c);

protected:
    HeldBillStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
