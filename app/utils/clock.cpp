/*
 * Makes timers on the calling thread's event loop, each wrapping a QTimer. A timer starts out
 * stopped and may be tied to a context object. Once that object is destroyed, its timeout
 * connection is gone, the timer stops and a later start does nothing.
 */
#include "utils/clock.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace pos {

namespace {

// Runs on the event loop of the thread that made it.
class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer(std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) :
        m_tied(context != nullptr), m_context(context)
    {
        m_timer.setInterval(interval);
        m_timer.setSingleShot(mode == TimerMode::SingleShot);
        if (context) {
            // A context on another thread would get the call queued, after a stop.
            Q_ASSERT(context->thread() == QThread::currentThread());
            QObject::connect(&m_timer, &QTimer::timeout, context, std::move(onTimeout));
            // Qt drops the callback's connection with the context, but the timer itself would go
            // on ticking and stay active.
            QObject::connect(context, &QObject::destroyed, &m_timer, &QTimer::stop);
        } else {
            QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTimeout));
        }
    }

    void start() override
    {
        // m_context is null both after its object was destroyed and when none was given; m_tied
        // tells these apart, and only the first case refuses to start.
        if (!m_tied || m_context) {
            m_timer.start();
        }
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    std::chrono::milliseconds interval() const override { return m_timer.intervalAsDuration(); }
    void setInterval(std::chrono::milliseconds interval) override { m_timer.setInterval(interval); }

private:
    bool m_tied;
    QPointer<QObject> m_context;
    QTimer m_timer;
};

} // namespace

std::unique_ptr<ClockTimer> SystemClock::timer(
    std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) const
{
    return std::make_unique<QtClockTimer>(interval, mode, context, std::move(onTimeout));
}

Clock& SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

} // namespace pos
