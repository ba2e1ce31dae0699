#pragma once

#include <QWidget>
#include <memory>

class QLabel;

namespace pos {

class Clock;
class ClockTimer;

// The bar's date and time, read when shown and again every 15 s; the timer
// goes with the widget.
class TopBarClock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickSecs = 15;

    explicit TopBarClock(const Clock& clock, QWidget* parent = nullptr);
    ~TopBarClock() override;

    QString dateText() const;
    QString timeText() const;

private:
    void tick();

    const Clock& m_clock;
    QLabel* m_date;
    QLabel* m_time;
    QLabel* m_icon;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace pos
