#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <memory>
#include <vector>

namespace pos {

// Parked carts.
// Part of AppDb; every operation runs on the database worker.
class HeldBillStore {
public:
    using HeldBillsWatch = QueryWatch<std::vector<HeldBillRow>>;

    // Parks a cart under a new random id, stamped now. The payload is kept
    // byte for byte and never read here. Returns the row id.
    QCoro::Task<qint64> holdBill(QString label, QString payloadJson);
    // Every held bill, newest first; again after every committed write.
    std::unique_ptr<HeldBillsWatch> watchHeldBills();
    // Removes the bill, if it is still there.
    QCoro::Task<void> deleteHeldBill(QString id);

    // Worker-side forms, for callers composing one transaction.
    static qint64 holdBillIn(
        Connection& c, const QString& id, const QDateTime& createdAt, const QString& label, const QString& payloadJson);
    static std::vector<HeldBillRow> heldBillsIn(Connection& c);
    static void deleteHeldBillIn(Connection& c, const QString& id);

protected:
    HeldBillStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
