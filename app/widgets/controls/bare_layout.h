#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace pos {

// A column (or row) without margins, `spacing` between its parts (below 0:
// the style's): how a component lays out its own parts inside the room it
// is given.
QVBoxLayout* bareColumn(QWidget* parent, int spacing = -1);
QHBoxLayout* bareRow(QWidget* parent, int spacing = -1);

} // namespace pos
