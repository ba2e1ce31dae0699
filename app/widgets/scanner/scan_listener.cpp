/*
 * Collects the app's key presses into barcodes for one screen and reports each finished code. An
 * application-wide filter passes each press once to the burst detector, which finishes a code on
 * an ending key; otherwise the idle timer flushes it after a pause. Both ways meet in scanned(),
 * which records the last scan and then calls the callbacks. Hiding or disabling the screen throws
 * a half-read code away.
 */
#include "widgets/scanner/scan_listener.h"

#include "core/providers/provider_container.h"
#include "hardware/scanner/last_scan_notifier.h"
#include "hardware/scanner/scan_keyboard.h"
#include "utils/clock.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace pos {

ScanListener::ScanListener(QWidget* scope, ProviderContainer& container, ScanListenerOptions options, QObject* parent) :
    QObject(parent ? parent : scope),
    m_scope(scope),
    m_options(std::move(options)),
    m_lastScan(container.read(lastScanProvider)),
    m_keyboard(container.read(scanKeyboardProvider))
{
    // Reached when no key has followed for the idle time: a scanner that sends no Enter or Tab
    // gets its code finished here.
    const auto idleOver = [this] {
        if (const std::optional<QString> code = m_detector.flush()) {
            scanned(*code);
        }
    };
    m_idle = m_keyboard->clock->timer(m_options.idle, TimerMode::SingleShot, this, idleOver);
    qApp->installEventFilter(this);
}

ScanListener::~ScanListener()
{
    // The application object may already be gone when a listener is destroyed late in shutdown.
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

// Walks up from the focused widget, because the focus can sit on an inner part of an editor.
// Read-only fields do not count, as keys cannot change them.
bool ScanListener::typing()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(w); line && !line->isReadOnly()) {
            return true;
        }
        if (auto* text = qobject_cast<QTextEdit*>(w); text && !text->isReadOnly()) {
            return true;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && !plain->isReadOnly()) {
            return true;
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && !spin->isReadOnly()) {
            return true;
        }
    }
    return false;
}

bool ScanListener::inFront(const QWidget* screen)
{
    if (!screen || !screen->isVisible() || QApplication::activePopupWidget()) {
        return false;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // A screen inside the modal dialog itself is still in front; only a modal of another window
    // covers it.
    if (modal && modal != screen->window()) {
        return false;
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    // Dialogs and menus that are not modal are missed by the checks above, so the visible
    // top-level windows are searched for them.
    for (QWidget* w : tops) {
        if (w != screen->window() && w->isVisible() && (qobject_cast<QDialog*>(w) || qobject_cast<QMenu*>(w))) {
            return false;
        }
    }
    return true;
}

// Milliseconds are scaled by 1000 from either source, so 1500 becomes 1500000. A timestamp of 0
// means the event carries none.
ScanBurstDetector::Stamp ScanListener::stampOf(const QKeyEvent& key, const Clock& clock)
{
    return key.timestamp() != 0 ? ScanBurstDetector::Stamp(qint64(key.timestamp()) * 1000)
                                : ScanBurstDetector::Stamp(clock.now().toMSecsSinceEpoch() * 1000);
}

bool ScanListener::reading() const { return m_scope && m_scope->isVisible() && m_scope->isEnabled(); }

bool ScanListener::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scope && (event->type() == QEvent::Hide || (event->type() == QEvent::EnabledChange && !reading()))) {
        // A burst cut by a hidden screen or the lock is not a scan.
        drop();
    } else if (event->type() == QEvent::KeyPress && reading()) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!continuesLast(watched, key)) {
            onKey(key);
        }
    }
    return false; // never consumed
}

// Tells whether this is the previous press on its next stop. A press that goes to the window, then
// a field, then the field's parent gives false, true, true, so it is read once. Each call stores
// its receiver, so the next one is compared with the latest stop and not the first.
bool ScanListener::continuesLast(QObject* receiver, const QKeyEvent& key)
{
    bool same = false;
    if (&key == m_lastEvent && key.key() == m_lastKey && key.timestamp() == m_lastStamp && m_lastReceiver) {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (auto* window = qobject_cast<QWindow*>(m_lastReceiver.data())) {
            // From the window to the widget it hands the key to.
            same = widget && widget->window()->windowHandle() == window;
        } else if (auto* last = qobject_cast<QWidget*>(m_lastReceiver.data())) {
            // Passed up to a parent that was not the one that ignored it.
            same = widget && widget != last && widget->isAncestorOf(last);
        }
    }
    m_lastEvent = &key;
    m_lastReceiver = receiver;
    m_lastKey = key.key();
    m_lastStamp = key.timestamp();
    return same;
}

void ScanListener::onKey(const QKeyEvent& key)
{
    if (key.isAutoRepeat()) {
        return;
    }
    const bool isEnter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool isTab = key.key() == Qt::Key_Tab;
    // The pause is measured from the latest key, so the timer stops on each one and starts again
    // only while a code is pending.
    m_idle->stop();
    const ScanBurstDetector::Stamp at = stampOf(key, *m_keyboard->clock);
    // Keys such as Shift carry no text; the detector is given none instead of an empty string.
    const std::optional<QString> text = key.text().isEmpty() ? std::nullopt : std::optional<QString>(key.text());
    if (const std::optional<QString> code = m_detector.add(at, text, isEnter, isTab)) {
        scanned(*code);
    } else if (m_detector.pending()) {
        m_idle->start();
    }
}

void ScanListener::scanned(const QString& code)
{
    // The idle timer leads here without passing the filter's check, so the scope is asked again.
    if (!reading()) {
        return;
    }
    QPointer<ScanListener> self(this);
    m_lastScan->scanned(code);
    // Copies: a callback may close the screen that owns this listener.
    const auto onRead = m_options.onRead;
    const auto onScan = m_options.onScan;
    // Codes read while a field has the focus are reported here too; only onScan below is held back
    // by typing(), which is asked last so that a focus change made by onRead counts.
    if (self && m_detector.lastRead() && onRead) {
        const bool caps = m_keyboard->keyboard && m_keyboard->keyboard->capsLock();
        onRead(m_detector.lastRead()->withCapsLock(caps));
    }
    if (self && !typing() && onScan) {
        onScan(code);
    }
}

// The timer is stopped as well, so it cannot fire for the discarded keys.
void ScanListener::drop()
{
    m_idle->stop();
    m_detector = ScanBurstDetector();
}

} // namespace pos
