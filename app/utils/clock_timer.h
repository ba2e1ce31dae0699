#pragma once

#include <chrono>

namespace pos {

enum class TimerMode { SingleShot, Repeating };

// A timer made by a Clock, so that code waiting seconds or minutes (idle
// lock, heartbeat, retries) is tested by moving a fake clock. It is made
// stopped; destroying it stops it for good. Its callback runs on the thread
// that made it, and never after the timer or its context object is gone.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;

    // Starts, or restarts counting the whole interval from now.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    virtual std::chrono::milliseconds interval() const = 0;
    // A running timer restarts with the new interval.
    virtual void setInterval(std::chrono::milliseconds interval) = 0;
};

} // namespace pos
