#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <optional>
#include <vector>

namespace pos {

// Back-office writes whose answer has not come, kept from before their first
// attempt goes out until the office books or refuses them.
// Part of AppDb; every operation runs on the database worker.
class KeptOfficeWriteStore {
public:
    // Keeps `row`, stamped now, unless a write of the same name is kept
    // already: that one is answered instead and nothing is stored.
    QCoro::Task<std::optional<KeptOfficeWriteRow>> keepOfficeWrite(KeptOfficeWriteRow row);
    static std::optional<KeptOfficeWriteRow> keepOfficeWriteIn(Connection& c, const KeptOfficeWriteRow& row);
    // Lets the write go once its outcome is known; only under the key it
    // was kept with, so a later write of the same name stays.
    QCoro::Task<void> forgetOfficeWrite(QString write, QString changeKey);
    static void forgetOfficeWriteIn(Connection& c, const QString& write, const QString& changeKey);
    // Oldest first.
    QCoro::Task<std::vector<KeptOfficeWriteRow>> keptOfficeWrites();
    // How many are kept: what a wipe would drop.
    QCoro::Task<qint64> keptOfficeWriteCount();
    static std::vector<KeptOfficeWriteRow> keptOfficeWritesIn(Connection& c);

protected:
    KeptOfficeWriteStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
