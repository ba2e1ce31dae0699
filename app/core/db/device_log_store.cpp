/*
 * Logs device events and reads them back. The public methods hand jobs to the database worker,
 * where the static forms run the SQL on the connection they are given. Each add also purges rows
 * past the retention time, so trimming happens as events are logged.
 */
#include "core/db/device_log_store.h"

namespace pos {

void DeviceLogStore::addHardwareEventIn(Connection& c, const HardwareEventsCompanion& event, const QDateTime& now)
{
    c.insert(event);
    // Whole seconds: a row exactly 30 days old stays until the next add.
    const qint64 cutoff = now.toSecsSinceEpoch() - retentionSecs;
    // With now at 3000000 s the cutoff is 408000: a row at 408000 stays, one at 407999 goes.
    c.execute(QStringLiteral("DELETE FROM \"hardware_events\" WHERE \"at\" < ?"), {cutoff});
    // Marks the table for the purge only when a row went, so an idle purge marks nothing.
    if (c.changes() > 0) {
        c.markChanged(QStringLiteral("hardware_events"));
    }
}

std::vector<HardwareEventRow> DeviceLogStore::hardwareEventsIn(Connection& c, bool problemsOnly, std::optional<int> limit)
{
    // Newest means last inserted, whatever the clock said at the time.
    QString sql = QStringLiteral("SELECT * FROM \"hardware_events\"");
    SqlParams params;
    if (problemsOnly) {
        sql += QStringLiteral(" WHERE \"outcome\" = ?");
        params.push_back(QStringLiteral("failed"));
    }
    sql += QStringLiteral(" ORDER BY \"id\" DESC");
    if (limit) {
        sql += QStringLiteral(" LIMIT ?");
        params.push_back(qint64(*limit));
    }
    return c.select<HardwareEvents>(sql, params);
}

QCoro::Task<void> DeviceLogStore::addHardwareEvent(HardwareEventsCompanion event)
{
    // Read before the job is queued, so waiting for the worker does not move the cutoff.
    const QDateTime now = m_clock.now();
    const auto job = [event, now](Connection& c) { addHardwareEventIn(c, event, now); };
    co_await m_db.run(job);
}

std::unique_ptr<DeviceLogStore::EventsWatch> DeviceLogStore::watchHardwareEvents(bool problemsOnly)
{
    return m_db.watch<std::vector<HardwareEventRow>>({QStringLiteral("hardware_events")},
        [problemsOnly](Connection& c) { return hardwareEventsIn(c, problemsOnly, watchLimit); });
}

QCoro::Task<std::vector<HardwareEventRow>> DeviceLogStore::hardwareEventsNow()
{
    const auto job = [](Connection& c) { return hardwareEventsIn(c, false, std::nullopt); };
    co_return co_await m_db.run(job);
}

} // namespace pos
