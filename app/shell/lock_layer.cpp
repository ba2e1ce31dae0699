#include "shell/lock_layer.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pos {

namespace {

// Windows a cashier works in; menus and tooltips come and go on their own.
bool coverable(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

} // namespace

LockLayer::LockLayer(QWidget* area, QWidget* shell, QWidget* overlay) :
    QObject(area), m_area(area), m_shell(shell), m_overlay(overlay), m_active(QApplication::activeWindow())
{
    // An open menu would stay over the lock and keep the keys.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
    }
    // Disabling takes the focus away: note every window's first.
    QWidget* main = area->window();
    hold(main);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != main && window != overlay && window->isVisible() && coverable(window)) {
            hold(window);
        }
    }
    if (m_shell) {
        m_shell->setEnabled(false);
    }
    for (Held& held : m_held) {
        if (held.window && held.window != main && held.window->isEnabled()) {
            held.window->setEnabled(false);
            held.disabledHere = true;
        }
    }

    // A window of its own: a modal dialog open over the till cannot sit
    // above it or keep the keys.
    overlay->setParent(area, Qt::Window | Qt::FramelessWindowHint);
    overlay->setWindowModality(Qt::ApplicationModal);
    place();
    area->installEventFilter(this);
    main->installEventFilter(this);
    qApp->installEventFilter(this);
    bringUp();
}

LockLayer::~LockLayer()
{
    if (qApp) {
        qApp->removeEventFilter(this);
    }
    if (m_overlay) {
        // It may be the screen whose answer unlocked.
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    if (m_shell) {
        m_shell->setEnabled(true);
    }
    for (const Held& held : m_held) {
        if (held.disabledHere && held.window) {
            held.window->setEnabled(true);
        }
    }
    for (const Held& held : m_held) {
        if (held.focus) {
            held.focus->setFocus(Qt::OtherFocusReason);
        }
    }
    QWidget* back = m_active ? m_active.data() : (m_area ? m_area->window() : nullptr);
    if (back && back->isVisible()) {
        back->activateWindow();
    }
}

LockLayer::Held& LockLayer::hold(QWidget* window)
{
    for (Held& held : m_held) {
        if (held.window == window) {
            return held;
        }
    }
    m_held.push_back(Held{window, window->focusWidget(), false});
    return m_held.back();
}

void LockLayer::place()
{
    if (m_area && m_overlay) {
        m_overlay->setGeometry(QRect(m_area->mapToGlobal(QPoint(0, 0)), m_area->size()));
    }
}

void LockLayer::bringUp()
{
    if (!m_overlay) {
        return;
    }
    m_bringing = true;
    // Shown again, it is the newest modal window: the one that takes input.
    m_overlay->hide();
    m_overlay->show();
    m_overlay->raise();
    m_overlay->activateWindow();
    m_overlay->setFocus();
    m_bringing = false;
}

bool LockLayer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize) && m_area && (watched == m_area || watched == m_area->window())) {
        place();
    } else if (type == QEvent::Show && !m_bringing && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window != m_overlay && coverable(window)) {
            // A dialog opened while locked: covered and kept as it is, too.
            Held& held = hold(window);
            if (window->isEnabled()) {
                window->setEnabled(false);
                held.disabledHere = true;
            }
            QTimer::singleShot(0, this, &LockLayer::bringUp);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pos
