#pragma once

// Keeps a database's worker busy until the test lets it go, so whatever a
// screen or controller queues meanwhile waits, as on a loaded till. The
// wait is bounded: a forgotten release shows as a slow test, not a hang.

#include "core/db/sql_database.h"
#include "support/pending_task.h"

#include <QSemaphore>
#include <QTest>
#include <memory>
#include <optional>

namespace pos::test {

class BusyWorker {
public:
    explicit BusyWorker(SqlDatabase& db) : m_gate(std::make_shared<Gate>())
    {
        const auto job = [gate = m_gate](Connection&) {
            gate->entered.release();
            gate->released.tryAcquire(1, kWaitMs);
            return 0;
        };
        m_job.emplace(db.run(job));
    }
    ~BusyWorker() { release(); }

    // True once the worker is held.
    bool held() { return m_gate->entered.tryAcquire(1, kWaitMs); }
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_gate->released.release();
            m_job->wait();
        }
    }

private:
    struct Gate {
        QSemaphore entered;
        QSemaphore released;
    };
    std::shared_ptr<Gate> m_gate;
    std::optional<PendingTask<int>> m_job;
    bool m_released = false;
};

} // namespace pos::test
