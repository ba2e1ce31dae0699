#pragma once

#include <QDateTime>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace pos {

class Clock;
class ClockTimer;

// Wraps the shell and locks the session after 300 s without a key anywhere
// or a press, drag or wheel over the shell or a dialog open on it. Checks every 10 s, so the lock
// comes between 300 s and 310 s after the last activity.
class IdleLock : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds tickEvery{10};
    static constexpr std::chrono::seconds idleLimit{300};

    IdleLock(QWidget* child, const Clock& clock, std::function<void()> lock, QWidget* parent = nullptr);
    ~IdleLock() override;

    QWidget* child() const { return m_child; }
    QDateTime lastActivity() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool over(const QWidget* widget) const;
    void touch();
    void tick();

    QWidget* m_child;
    const Clock& m_clock;
    std::function<void()> m_lock;
    QDateTime m_last;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace pos
