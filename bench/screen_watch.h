#pragma once

// What the page benchmarks watch on the screen's thread: the longest time it
// went without running its event loop, and when a widget was first painted.

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <ctime>

namespace pos::bench {

// The longest gap between ticks of a 1 ms timer on this thread, from start(),
// and how much of it the thread spent on its own work rather than waiting.
class StallMeter : public QObject {
    Q_OBJECT
public:
    StallMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestEnd = now;
                m_longestCpu = cpu - m_lastCpu;
            }
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_longest = 0;
        m_longestEnd = 0;
        m_longestCpu = 0;
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_clock.start();
        m_ticker.start();
    }
    // The longest gap so far, in ms, the one still open included.
    double longestMs() const { return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }
    // When the longest gap ended, in ms from start().
    double longestEndMs() const { return double(m_longestEnd) / 1e6; }
    // The thread's processor time within the longest closed gap, in ms: the
    // rest it was waiting, to be run or on a lock.
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }
    // Stops the timer; the longest gap, in ms.
    double stop()
    {
        m_ticker.stop();
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0; // ns from start()
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longestCpu = 0;

    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
};

// When `widget` was first painted, in ms counted from `clock`.
class FirstPaint final : public QObject {
    Q_OBJECT
public:
    FirstPaint(QWidget* widget, const QElapsedTimer& clock) : m_clock(clock) { widget->installEventFilter(this); }
    bool painted() const { return m_ms >= 0; }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_ms < 0) {
            m_ms = double(m_clock.nsecsElapsed()) / 1e6;
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    double m_ms = -1;
};

} // namespace pos::bench
