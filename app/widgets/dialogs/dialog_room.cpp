#include "widgets/dialogs/dialog_room.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace pos {

namespace {

constexpr int kRoomMargin = 24;

} // namespace

int dialogRoomHeight(const QWidget* over)
{
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    int room = screen ? screen->availableGeometry().height() : 600;
    if (over && over->window()->isVisible()) {
        room = std::min(room, over->window()->height());
    }
    return room - 2 * kRoomMargin;
}

int fittedDialogHeight(int preferred, int room, int least) { return std::max(least, std::min(preferred, room)); }

} // namespace pos
