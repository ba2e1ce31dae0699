#pragma once

class QScrollArea;
class QWidget;

namespace pos {

// Scrolls every scroll area the field lies in (the nearest first) until it
// shows, then gives it the focus: a message that names a field the cashier
// cannot see is no use.
void revealAndFocus(QWidget* field);

// Keeps the focused field of the area in view when the area's viewport
// shrinks (an error line or a pinned part grows beneath it).
void keepFocusInSight(QScrollArea* area);

} // namespace pos
