/*
 * Sizes and places dialogs so that they stay within their window and screen. keepInWindow gives a
 * dialog a DialogRoomKeeper, an event filter that caps its height when shown and centres it on
 * each show or visible resize. The arithmetic is in dialogRoomHeight and dialogPlace, which change
 * no widget themselves.
 */
#include "widgets/dialogs/dialog_room.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace pos {

namespace {

// Kept free above and below, so it is taken off twice: a window 700 high on a taller screen leaves
// room for 652.
constexpr int kRoomMargin = 24;

QRect freeScreenOf(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // Without a screen a fixed area stands in, so callers need no null check.
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// Follows one dialog for its life (a child of it).
class DialogRoomKeeper : public QObject {
    Q_OBJECT
public:
    explicit DialogRoomKeeper(QDialog* dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_placing leaves out events raised by the keeper's own move, which would otherwise place
        // the dialog again from within place().
        if (watched == m_dialog && !m_placing) {
            if (event->type() == QEvent::Show) {
                // Fitted first, because place() centres the dialog by the height it has then.
                fit();
                place();
            } else if (event->type() == QEvent::Resize && m_dialog->isVisible()) {
                place();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window() const { return m_dialog->parentWidget() ? m_dialog->parentWidget()->window() : nullptr; }

    void fit()
    {
        const int room = dialogRoomHeight(m_dialog->parentWidget());
        if (m_dialog->height() > room) {
            // The dialog's minimum height wins over the room, so a very low window can still be
            // exceeded.
            m_dialog->resize(m_dialog->width(), std::max(room, m_dialog->minimumHeight()));
        }
    }

    void place()
    {
        const QWidget* over = window();
        const QRect screen = freeScreenOf(over ? over : m_dialog);
        // A hidden window's geometry says nothing of what the user sees, so the screen is used
        // instead.
        const QRect area = over && over->isVisible() ? over->geometry() : screen;
        m_placing = true;
        // The frame's size counts the title bar, and move() sets the frame's corner for a
        // top-level dialog.
        m_dialog->move(dialogPlace(m_dialog->frameGeometry().size(), area, screen));
        m_placing = false;
    }

    QDialog* m_dialog;
    bool m_placing = false;
};

} // namespace

int dialogRoomHeight(const QWidget* over)
{
    int room = freeScreenOf(over).height();
    if (over && over->window()->isVisible()) {
        room = std::min(room, over->window()->height());
    }
    return room - 2 * kRoomMargin;
}

// The least height wins last: 600 preferred in a room of 500 gives 500, in a room of 200 with
// least 240 it gives 240.
int fittedDialogHeight(int preferred, int room, int least) { return std::max(least, std::min(preferred, room)); }

QPoint dialogPlace(QSize dialog, QRect window, QRect screen)
{
    QRect area = window.intersected(screen);
    // The window lies wholly off this screen, so the dialog is centred on the screen.
    if (area.isEmpty()) {
        area = screen;
    }
    const auto along = [](int start, int length, int size) {
        // From 100 along 800, a size of 400 starts at 300; a size of 900 starts at 100 and runs
        // over the far end only.
        return size >= length ? start : start + (length - size) / 2;
    };
    return {along(area.x(), area.width(), dialog.width()), along(area.y(), area.height(), dialog.height())};
}

void keepInWindow(QDialog* dialog)
{
    // Once per dialog: a subclass of a kept frame may ask again.
    if (dialog && !dialog->property("keptInWindow").toBool()) {
        dialog->setProperty("keptInWindow", true);
        new DialogRoomKeeper(dialog);
    }
}

} // namespace pos

#include "dialog_room.moc"
