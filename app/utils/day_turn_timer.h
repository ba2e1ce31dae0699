#pragma once

#include "utils/clock.h"

#include <QObject>
#include <functional>
#include <memory>

namespace pos {

// Calls back at each local midnight, on the given clock's timers, for as
// long as its parent lives: a text worded by the day ("Today, 11:50 PM")
// is worded again when the day turns.
class DayTurnTimer final : public QObject {
    Q_OBJECT
public:
    DayTurnTimer(std::shared_ptr<const Clock> clock, std::function<void()> onDayTurn, QObject* parent);

    // How long from `now` to the next local midnight; at least 1 ms.
    static std::chrono::milliseconds untilMidnight(const QDateTime& now);

private:
    void arm();

    std::shared_ptr<const Clock> m_clock;
    std::function<void()> m_onDayTurn;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace pos
