#include "shell/idle_lock.h"

#include "utils/clock.h"
#include "utils/clock_timer.h"
#include "widgets/controls/bare_layout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pos {

IdleLock::IdleLock(QWidget* child, const Clock& clock, std::function<void()> lock, QWidget* parent) :
    QWidget(parent), m_child(child), m_clock(clock), m_lock(std::move(lock)), m_last(clock.now())
{
    setObjectName(QStringLiteral("idleLock"));
    auto* layout = bareColumn(this);
    layout->addWidget(child);
    // Keys count wherever they go (the overlay's too); the filter only
    // looks and never consumes.
    qApp->installEventFilter(this);
    m_timer = m_clock.timer(tickEvery, TimerMode::Repeating, this, [this] { tick(); });
    m_timer->start();
}

IdleLock::~IdleLock()
{
    m_timer.reset();
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

bool IdleLock::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        touch();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel: {
        if (!over(qobject_cast<QWidget*>(watched))) {
            break;
        }
        // Moving without a pressed button is no activity.
        if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            break;
        }
        touch();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool IdleLock::over(const QWidget* widget) const
{
    // Across windows too: a dialog opened on a page is part of the shell.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == this) {
            return true;
        }
    }
    return false;
}

void IdleLock::touch() { m_last = m_clock.now(); }

void IdleLock::tick()
{
    // Locking an already locked session changes nothing, so this repeats.
    if (m_last.msecsTo(m_clock.now()) >= std::chrono::milliseconds(idleLimit).count() && m_lock) {
        m_lock();
    }
}

} // namespace pos
