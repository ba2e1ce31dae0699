#pragma once

#include "utils/clock.h"

#include <memory>

namespace pos::test {

// A clock that moves only when a test says so.
//
// Its timers count the time advanced, not the wall time: set() moves now()
// alone, as someone changing the system time would, and fires nothing.
// advanceMs() fires every timer that falls due on the way, in time order
// (by start order at the same instant), with now() at the due time; a
// repeating timer fires once per interval passed. A timer started from a
// callback fires within the same advance when it falls due inside it. A
// repeating timer of 0 ms fires once per millisecond, so an advance ends.
//
// It is safe across threads: a timer may be made, started, stopped and
// destroyed on another thread (a network thread's) while the test advances
// the clock. A timer whose context lives on another thread than the one
// advancing is called there, through that thread's event loop, after the
// advance, unless it is stopped, restarted or destroyed first; one without
// a context is called on the advancing thread.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    QDateTime now() const override;
    std::unique_ptr<ClockTimer> timer(
        std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) const override;

    void set(const QDateTime& t);
    void advanceMs(qint64 ms);
    void advanceSecs(qint64 s) { advanceMs(s * 1000); }

    struct Queue; // what the clock shares with its timers

private:
    // Shared with the timers, which may outlive the clock.
    std::shared_ptr<Queue> m_queue;
};

} // namespace pos::test
