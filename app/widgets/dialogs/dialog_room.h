#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace pos {

// The height a dialog opened over `over` may take: the smaller of that
// window's height and its screen's free height, less a small margin, so its
// buttons never leave a low till screen.
int dialogRoomHeight(const QWidget* over);

// A dialog's height: the height it would like, within the room, and never
// below what its buttons and a little content need.
int fittedDialogHeight(int preferred, int room, int least = 240);

// Where a dialog whose outer frame is `dialog` large stands: centred on the
// part of its window's area that is on the screen, and inside it; one larger
// than that part starts at its top-left, so its title stays in sight.
QPoint dialogPlace(QSize dialog, QRect window, QRect screen);

// Keeps a dialog inside its window: when shown it is made no taller than
// the room, and whenever it is shown or changes size (a form that grows
// with its lines) it is placed anew within the window.
void keepInWindow(QDialog* dialog);

} // namespace pos
