#pragma once

#include <QDateTime>

namespace pos {

// The one source of "now". Rules measured in hours or seconds (offline grace,
// lock-outs, retention) read it so tests can move time instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    static Clock& instance();
};

} // namespace pos
