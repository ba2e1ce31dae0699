#pragma once

#include <QColor>
#include <QPixmap>

namespace pos {

// The icons of the sign-in and status screens, stroked on a 24 by 24 grid.
enum class AuthIcon { link, badge, lock, block, pause, systemUpdate, wifiOff, backspace, check };

// The icon in one colour at a square size in logical pixels.
QPixmap authIcon(AuthIcon which, const QColor& color, int size);

} // namespace pos
