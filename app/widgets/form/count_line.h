#pragma once

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QString;

namespace pos {

// The parts of a dialog's line whose count of pieces the cashier types
// (goods received, goods going back, pieces handed over).

// The line's name with its note (what is left, the price) under it.
QLabel* countLineName(const QString& name, const QString& note);
// A box for a whole number of pieces: centred, asking for a keypad of digits.
QLineEdit* countBox(const QString& objectName, const QString& text);
// The name beside its box, the box under a "Qty" label.
QHBoxLayout* countLineRow(QLabel* name, QLineEdit* box);

} // namespace pos
