#include "widgets/controls/wheel_safe_combo_box.h"

#include <QWheelEvent>

namespace pos {

WheelSafeComboBox::WheelSafeComboBox(QWidget* parent) : QComboBox(parent)
{
    // The wheel must not take focus, or passing over the box would arm it.
    setFocusPolicy(Qt::StrongFocus);
}

void WheelSafeComboBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        // Left to the scrolling form around the box.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace pos
