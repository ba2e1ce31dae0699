#pragma once

class QWidget;

namespace pos {

// The height a dialog opened over `over` may take: the smaller of that
// window's height and its screen's free height, less a small margin, so its
// buttons never leave a low till screen.
int dialogRoomHeight(const QWidget* over);

// A dialog's height: the height it would like, within the room, and never
// below what its buttons and a little content need.
int fittedDialogHeight(int preferred, int room, int least = 240);

} // namespace pos
