#pragma once

// Holds every thread of a work pool (the bulk pool unless told) until the
// test lets them go, so work sent there meanwhile waits, and work done on
// another pool or the caller's own thread does not. The wait is bounded: a
// forgotten release shows as a slow test, not a hang.

#include "support/test_waits.h"
#include "utils/work_pool.h"

#include <QSemaphore>
#include <memory>

namespace pos::test {

class HeldPool {
public:
    explicit HeldPool(WorkPool& pool = WorkPool::bulk()) : m_gate(std::make_shared<Gate>()), m_workers(pool.maxThreadCount())
    {
        for (int i = 0; i < m_workers; ++i) {
            pool.start([gate = m_gate] {
                gate->entered.release();
                gate->released.tryAcquire(1, kWaitMs);
            });
        }
    }
    ~HeldPool() { release(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    // True once every worker is held.
    bool held() { return m_gate->entered.tryAcquire(m_workers, kWaitMs); }
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_gate->released.release(m_workers);
        }
    }

private:
    struct Gate {
        QSemaphore entered;
        QSemaphore released;
    };
    std::shared_ptr<Gate> m_gate;
    int m_workers = 0;
    bool m_released = false;
};

} // namespace pos::test
