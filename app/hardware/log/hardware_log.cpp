/*
 * Queues log rows and writes them to the database one at a time. record() builds the row, appends
 * it and starts drain() unless one is already running, which then picks up the new row itself. The
 * queue and the running flag live in a Chain held by both the log and the coroutine, so rows still
 * waiting are written even after the log is destroyed.
 */
#include "hardware/log/hardware_log.h"

#include "core/db/app_db.h"

#include <QPointer>

namespace pos {

struct HardwareLog::Chain {
    DbGetter db;
    std::deque<HardwareEventsCompanion> pending;
    bool running = false;
    // Turns null when the log is destroyed, so the last drain sends no signal for it.
    QPointer<HardwareLog> owner;
};

namespace {

QCoro::Task<void> drain(std::shared_ptr<HardwareLog::Chain> chain)
{
    chain->running = true;
    while (!chain->pending.empty()) {
        HardwareEventsCompanion row = chain->pending.front();
        // Taken off before the write, so during the last insert the queue is already empty and
        // only the running flag shows that work remains.
        chain->pending.pop_front();
        try {
            // When the getter gives no database the row is dropped without an error.
            const std::shared_ptr<AppDb> db = chain->db();
            if (db) {
                co_await db->addHardwareEvent(row);
            }
        } catch (...) {
            // The log must never fail its caller; a row that cannot be
            // written is dropped and the next one goes on.
        }
    }
    // Cleared before the signal, so a slot on idle() that records again starts a new drain.
    chain->running = false;
    if (chain->owner) {
        emit chain->owner->idle();
    }
}

} // namespace

HardwareLog::HardwareLog(DbGetter db, const Clock& clock, QObject* parent) :
    QObject(parent), m_chain(std::make_shared<Chain>()), m_clock(clock)
{
    m_chain->db = std::move(db);
    m_chain->owner = this;
}

HardwareLog::~HardwareLog() = default;

void HardwareLog::record(HardwareDevice device, const QString& action, HardwareOutcome outcome, const QString& message,
    const std::optional<QString>& detail)
{
    // The time of the call, not of the write.
    auto row = HardwareEventsCompanion()
                   .set(&HardwareEventRow::at, m_clock.now())
                   .set(&HardwareEventRow::device, hardwareDeviceKey(device))
                   .set(&HardwareEventRow::action, action)
                   .set(&HardwareEventRow::outcome, hardwareOutcomeKey(outcome))
                   .set(&HardwareEventRow::message, message)
                   .set(&HardwareEventRow::detail, detail);
    m_chain->pending.push_back(std::move(row));
    if (!m_chain->running) {
        drain(m_chain);
    }
}

bool HardwareLog::isBusy() const { return m_chain->running || !m_chain->pending.empty(); }

} // namespace pos
