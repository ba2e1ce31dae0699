#include "support/fake_clock.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <vector>

namespace pos::test {

namespace {
class FakeTimer;
}

struct FakeClock::Queue {
    // Timers are made, started and destroyed on their own threads (a
    // network thread's) while the test advances the clock on its own.
    QMutex lock;
    QDateTime wall;
    qint64 elapsedMs = 0; // time advanced since the clock was made
    quint64 nextOrder = 0;
    std::vector<FakeTimer*> timers;

    void moveTo(qint64 elapsed)
    {
        if (elapsed > elapsedMs) {
            wall = wall.addMSecs(elapsed - elapsedMs);
            elapsedMs = elapsed;
        }
    }
};

namespace {

// A child of a timer's context: the timer learns the context is gone even
// when its connections were all cut (a network reply cuts them as it ends),
// and before anything posted to it is dropped.
class ContextWatch final : public QObject {
public:
    ContextWatch(QObject* context, FakeTimer* timer) : QObject(context), m_timer(timer) { }
    ~ContextWatch() override;
    void release() { m_timer = nullptr; }

private:
    FakeTimer* m_timer;
};

class FakeTimer final : public ClockTimer {
public:
    FakeTimer(std::shared_ptr<FakeClock::Queue> queue, std::chrono::milliseconds interval, TimerMode mode, QObject* context,
        std::function<void()> onTimeout) :
        m_queue(std::move(queue)),
        m_repeating(mode == TimerMode::Repeating),
        m_tied(context != nullptr),
        m_context(context),
        m_watch(context ? new ContextWatch(context, this) : nullptr),
        m_onTimeout(std::move(onTimeout))
    {
        QMutexLocker locked(&m_queue->lock);
        m_interval = clampedInterval(interval);
        m_queue->timers.push_back(this);
    }

    ~FakeTimer() override
    {
        ContextWatch* watch = nullptr;
        {
            QMutexLocker locked(&m_queue->lock);
            std::erase(m_queue->timers, this);
            ++*m_runs;
            watch = std::exchange(m_watch, nullptr);
            m_context = nullptr;
        }
        if (watch) {
            watch->release();
            delete watch;
        }
    }

    void start() override
    {
        QMutexLocker locked(&m_queue->lock);
        startLocked();
    }

    void stop() override
    {
        QMutexLocker locked(&m_queue->lock);
        m_active = false;
        ++*m_runs;
    }

    bool isActive() const override
    {
        QMutexLocker locked(&m_queue->lock);
        return activeLocked();
    }

    std::chrono::milliseconds interval() const override
    {
        QMutexLocker locked(&m_queue->lock);
        return m_interval;
    }

    void setInterval(std::chrono::milliseconds interval) override
    {
        QMutexLocker locked(&m_queue->lock);
        m_interval = clampedInterval(interval);
        if (m_active) {
            startLocked();
        }
    }

    // The rest under the queue's lock.
    bool dueBy(qint64 elapsed) const { return activeLocked() && m_due <= elapsed; }
    bool before(const FakeTimer& other) const { return m_due != other.m_due ? m_due < other.m_due : m_order < other.m_order; }
    qint64 due() const { return m_due; }

    // Moves the timer past this firing and returns what to call here: a
    // copy, since the call may destroy the timer. A context on another
    // thread gets the call there instead, dropped if the timer is stopped,
    // restarted or destroyed first, as a queued timeout would be.
    std::function<void()> fire()
    {
        if (m_repeating) {
            m_due += m_interval.count();
            m_order = m_queue->nextOrder++;
        } else {
            m_active = false;
        }
        if (m_context && m_context->thread() != QThread::currentThread()) {
            auto call = [runs = m_runs, run = m_runs->load(), onTimeout = m_onTimeout] {
                if (runs->load() == run && onTimeout) {
                    onTimeout();
                }
            };
            QMetaObject::invokeMethod(m_context, std::move(call), Qt::QueuedConnection);
            return {};
        }
        return m_onTimeout;
    }

    void contextGone()
    {
        QMutexLocker locked(&m_queue->lock);
        m_context = nullptr;
        m_watch = nullptr;
    }

private:
    std::chrono::milliseconds clampedInterval(std::chrono::milliseconds interval) const
    {
        return std::max(interval, std::chrono::milliseconds(m_repeating ? 1 : 0));
    }
    bool activeLocked() const { return m_active && !(m_tied && !m_context); }
    void startLocked()
    {
        if (m_tied && !m_context) {
            return;
        }
        m_active = true;
        m_due = m_queue->elapsedMs + m_interval.count();
        m_order = m_queue->nextOrder++;
        ++*m_runs;
    }

    std::shared_ptr<FakeClock::Queue> m_queue;
    std::chrono::milliseconds m_interval{0};
    bool m_repeating;
    bool m_tied;
    QObject* m_context; // null once gone
    ContextWatch* m_watch;
    std::function<void()> m_onTimeout;
    bool m_active = false;
    qint64 m_due = 0;
    quint64 m_order = 0;
    // Counts starts and stops: a call posted to another thread runs only if
    // nothing changed since.
    std::shared_ptr<std::atomic<quint64>> m_runs = std::make_shared<std::atomic<quint64>>(0);
};

ContextWatch::~ContextWatch()
{
    if (m_timer) {
        m_timer->contextGone();
    }
}

} // namespace

FakeClock::FakeClock(QDateTime start) : m_queue(std::make_shared<Queue>()) { m_queue->wall = std::move(start); }

FakeClock::~FakeClock() = default;

QDateTime FakeClock::now() const
{
    QMutexLocker locked(&m_queue->lock);
    return m_queue->wall;
}

std::unique_ptr<ClockTimer> FakeClock::timer(
    std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) const
{
    return std::make_unique<FakeTimer>(m_queue, interval, mode, context, std::move(onTimeout));
}

void FakeClock::set(const QDateTime& t)
{
    QMutexLocker locked(&m_queue->lock);
    m_queue->wall = t;
}

void FakeClock::advanceMs(qint64 ms)
{
    Q_ASSERT(ms >= 0);
    const std::shared_ptr<Queue> queue = m_queue; // a callback may destroy the clock
    QMutexLocker locked(&queue->lock);
    const qint64 target = queue->elapsedMs + std::max<qint64>(ms, 0);
    // Looked up afresh after every call: a callback may start, stop or
    // destroy any timer.
    const auto next = [&]() -> FakeTimer* {
        FakeTimer* first = nullptr;
        for (FakeTimer* t : queue->timers) {
            if (t->dueBy(target) && (!first || t->before(*first))) {
                first = t;
            }
        }
        return first;
    };
    while (FakeTimer* t = next()) {
        queue->moveTo(t->due());
        const std::function<void()> call = t->fire();
        if (call) {
            // Unlocked: the call may use the clock and its timers.
            locked.unlock();
            call();
            locked.relock();
        }
    }
    queue->moveTo(target);
}

} // namespace pos::test
