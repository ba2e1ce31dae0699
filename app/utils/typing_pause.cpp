/*
 * Holds typed text until a pause: each call replaces the pending text and restarts a single-shot
 * timer, whose callback sends it.
 */
#include "utils/typing_pause.h"

namespace pos {

TypingPause::TypingPause(
    const Clock& clock, QObject* context, std::function<void(const QString&)> send, std::chrono::milliseconds settle) :
    m_send(std::move(send)),
    m_timer(clock.timer(settle, TimerMode::SingleShot, context, [this] { m_send(m_pending); }))
{
}

void TypingPause::type(const QString& text)
{
    m_pending = text;
    m_timer->stop();
    m_timer->start();
}

} // namespace pos
