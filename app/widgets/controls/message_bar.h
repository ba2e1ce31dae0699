#pragma once

#include "utils/clock.h"

#include <QLabel>
#include <chrono>
#include <memory>

namespace pos {

// A short sentence at the foot of a window that goes by itself: what a
// screen says about an action that needs no answer ("Bill ... is not on
// this till."). A newer message replaces the one shown.
class MessageBar final : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds shownFor{2000};

    // Where a message for a widget shows: its window; none without a widget.
    static QWidget* hostOf(QWidget* context);
    // Shows the text over the host's foot for `duration`; null when there is
    // no host.
    static MessageBar* showIn(QWidget* host, const QString& text, const Clock& clock = SystemClock::instance(),
        std::chrono::milliseconds duration = shownFor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBar(QWidget* host, const QString& text, const Clock& clock, std::chrono::milliseconds duration);
    void place();

    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace pos
