#pragma once

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace pos {

// A column (or row) without margins, `spacing` between its parts (below 0:
// the style's): how a component lays out its own parts inside the room it
// is given.
QVBoxLayout* bareColumn(QWidget* parent, int spacing = -1);
QHBoxLayout* bareRow(QWidget* parent, int spacing = -1);

// Puts `next` (if any) in the place of `old` in the column, or at its end:
// the old one is hidden and taken out at once (so a search by name no longer
// finds it) and deleted later, since it may be the sender of the signal
// that led here.
void swapWidget(QBoxLayout* column, QWidget* old, QWidget* next);

} // namespace pos
