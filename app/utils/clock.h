#pragma once

#include "utils/clock_timer.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QObject;

namespace pos {

// The one source of "now" and of timers. Rules measured in hours or seconds
// (offline grace, lock-outs, retention, heartbeats) use it so tests can move
// time instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // A stopped timer that calls `onTimeout` once per start, or every
    // `interval` until stopped. `context` (may be null) lives on the calling
    // thread; once it is destroyed the timer stops and never calls back.
    virtual std::unique_ptr<ClockTimer> timer(
        std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<ClockTimer> timer(
        std::chrono::milliseconds interval, TimerMode mode, QObject* context, std::function<void()> onTimeout) const override;
    static Clock& instance();
};

} // namespace pos
