/*
 * Keeps a single-shot timer aimed at the next local midnight and sets it again each time it fires.
 */
#include "utils/day_turn_timer.h"

#include <algorithm>

namespace pos {

DayTurnTimer::DayTurnTimer(std::shared_ptr<const Clock> clock, std::function<void()> onDayTurn, QObject* parent) :
    QObject(parent), m_clock(std::move(clock)), m_onDayTurn(std::move(onDayTurn))
{
    // The 1 ms is a placeholder: arm() sets the real interval before the first start.
    m_timer = m_clock->timer(std::chrono::milliseconds(1), TimerMode::SingleShot, this, [this] {
        arm(); // first: the callback may take long or look at the clock again
        m_onDayTurn();
    });
    arm();
}

std::chrono::milliseconds DayTurnTimer::untilMidnight(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    // Taken from the calendar, not as 24 hours, so a day of 23 or 25 hours is measured as it is.
    const QDateTime next = local.date().addDays(1).startOfDay();
    return std::chrono::milliseconds(std::max<qint64>(1, local.msecsTo(next)));
}

void DayTurnTimer::arm()
{
    m_timer->setInterval(untilMidnight(m_clock->now()));
    m_timer->start();
}

} // namespace pos
