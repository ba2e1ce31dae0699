#include "support/fake_clock.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace pos::test {

namespace {
class FakeTimer;
}

struct FakeClock::Queue {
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

class FakeTimer final : public ClockTimer {
public:
    FakeTimer(std::shared_ptr<FakeClock::Queue> queue, std::chrono::milliseconds interval, TimerMode mode, QObject* context,
        std::function<void()> onTimeout) :
        m_queue(std::move(queue)),
        m_repeating(mode == TimerMode::Repeating),
        m_tied(context != nullptr),
        m_context(context),
        m_onTimeout(std::move(onTimeout))
    {
        setInterval(interval);
        m_queue->timers.push_back(this);
    }

    ~FakeTimer() override { std::erase(m_queue->timers, this); }

    void start() override
    {
        if (contextGone()) {
            return;
        }
        m_active = true;
        m_due = m_queue->elapsedMs + m_interval.count();
        m_order = m_queue->nextOrder++;
    }

    void stop() override { m_active = false; }
    bool isActive() const override { return m_active && !contextGone(); }
    std::chrono::milliseconds interval() const override { return m_interval; }

    void setInterval(std::chrono::milliseconds interval) override
    {
        m_interval = std::max(interval, std::chrono::milliseconds(m_repeating ? 1 : 0));
        if (m_active) {
            start();
        }
    }

    bool dueBy(qint64 elapsed) const { return isActive() && m_due <= elapsed; }
    bool before(const FakeTimer& other) const { return m_due != other.m_due ? m_due < other.m_due : m_order < other.m_order; }
    qint64 due() const { return m_due; }

    // Moves the timer past this firing and returns what to call: a copy,
    // since the call may destroy the timer.
    std::function<void()> fire()
    {
        if (m_repeating) {
            m_due += m_interval.count();
            m_order = m_queue->nextOrder++;
        } else {
            m_active = false;
        }
        return m_onTimeout;
    }

private:
    bool contextGone() const { return m_tied && !m_context; }

    std::shared_ptr<FakeClock::Queue> m_queue;
    std::chrono::milliseconds m_interval{0};
    bool m_repeating;
    bool m_tied;
    QPointer<QObject> m_context;
    std::function<void()> m_onTimeout;
    bool m_active = false;
    qint64 m_due = 0;
    quint64 m_order = 0;
};

} // namespace

FakeClock::FakeClock(QDateTime start) : m_queue(std::make_shared<Queue>()) { m_queue->wall = std::move(start); }

FakeClock::~FakeClock() = default;

QDateTime FakeClock::now() const { return m_queue->wall; }

std::unique_ptr<ClockTimer> FakeClock::timer(
    std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) const
{
    return std::make_unique<FakeTimer>(m_queue, interval, mode, context, std::move(onTimeout));
}

void FakeClock::set(const QDateTime& t) { m_queue->wall = t; }

void FakeClock::advanceMs(qint64 ms)
{
    Q_ASSERT(ms >= 0);
    const std::shared_ptr<Queue> queue = m_queue; // a callback may destroy the clock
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
            call();
        }
    }
    queue->moveTo(target);
}

} // namespace pos::test
