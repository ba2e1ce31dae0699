/*
 * Times the key presses that reach a dialog's widgets and swallows those that follow the previous
 * one too quickly for typing. The filter sits on the dialog, on its buttons and on whatever inside
 * it gets the focus later. Each new press is judged once, and its repeats, its release and its
 * further visits on the way up to a parent follow that verdict.
 */
#include "widgets/scanner/scan_key_guard.h"

#include "core/providers/provider_container.h"
#include "hardware/scanner/scan_keyboard.h"
#include "widgets/scanner/scan_listener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace pos {

ScanKeyGuard::ScanKeyGuard(QWidget* scope, ProviderContainer& container) :
    QObject(scope), m_scope(scope), m_keyboard(container.read(scanKeyboardProvider))
{
    // Keys go to the focused widget first and then up to the dialog; a
    // button takes keys only while it has the focus.
    guard(scope);
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        guard(button);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_scope && (now == m_scope || m_scope->isAncestorOf(now))) {
            guard(now);
        }
    });
}

void ScanKeyGuard::guard(QWidget* widget)
{
    // However often a widget is guarded, the filter sits on it once, and as the latest installed
    // it runs first.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
}

// True when the same press has moved up from a widget to one of its ancestors. The address alone
// proves nothing, as a later event may reuse it, so key and direction are compared too. Judged
// anew, a typed key would have a gap of 0 to itself and be held back.
bool ScanKeyGuard::passedUp(QObject* receiver, const QEvent* event, int key) const
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    auto* last = qobject_cast<QWidget*>(m_lastReceiver.data());
    return event == m_lastEvent && key == m_lastKey && widget && last && widget != last && widget->isAncestorOf(last);
}

bool ScanKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (passedUp(watched, event, key.key())) {
            m_lastReceiver = watched;
            return m_lastHeld;
        }
        m_lastEvent = &key;
        m_lastKey = key.key();
        m_lastReceiver = watched;
        // A repeat shares the fate of its first press and leaves m_last alone, so holding a key
        // down does not look like a burst.
        if (key.isAutoRepeat()) {
            m_lastHeld = m_held.contains(key.key());
            return m_lastHeld;
        }
        const ScanBurstDetector::Stamp at = ScanListener::stampOf(key, *m_keyboard->clock);
        m_lastHeld = m_last && at - *m_last <= ScanBurstDetector::maxGap;
        m_last = at;
        if (m_lastHeld) {
            m_held.insert(key.key());
        } else {
            // The same key typed slowly later on is free again, release included.
            m_held.remove(key.key());
        }
        return m_lastHeld;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (m_held.contains(key.key())) {
            if (!key.isAutoRepeat()) {
                m_held.remove(key.key());
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pos
