#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <memory>
#include <vector>

namespace pos {

// The device log, kept for 30 days.
// Part of AppDb; every operation runs on the database worker.
class DeviceLogStore {
public:
    using EventsWatch = QueryWatch<std::vector<HardwareEventRow>>;

    // How long a logged device action is kept.
    static constexpr qint64 retentionSecs = 30 * 24 * 60 * 60;
    // How many rows the live list shows.
    static constexpr int watchLimit = 300;

    // Adds the row (the database numbers it), then removes rows logged more
    // than 30 days before now. Two statements, not one transaction: a failed
    // insert skips the purge.
    QCoro::Task<void> addHardwareEvent(HardwareEventsCompanion event);
    // The newest rows by insertion, at most 300; with problemsOnly, only
    // those whose outcome is "failed". Again after every committed write.
    std::unique_ptr<EventsWatch> watchHardwareEvents(bool problemsOnly);
    // Every row, newest first, read once.
    QCoro::Task<std::vector<HardwareEventRow>> hardwareEventsNow();

    // Worker-side forms, for callers composing one transaction.
    static void addHardwareEventIn(Connection& c, const HardwareEventsCompanion& event, const QDateTime& now);
    static std::vector<HardwareEventRow> hardwareEventsIn(Connection& c, bool problemsOnly, std::optional<int> limit);

protected:
    DeviceLogStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
