#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

namespace pos {

// Calls onPaint once, when `painted` is next painted, then goes.
class PaintWatch : public QObject {
    Q_OBJECT
public:
    PaintWatch(QWidget* painted, std::function<void()> onPaint) : QObject(painted), m_onPaint(std::move(onPaint))
    {
        painted->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_onPaint) {
            // Once: the watch goes after this paint.
            std::exchange(m_onPaint, nullptr)();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPaint;
};

} // namespace pos
