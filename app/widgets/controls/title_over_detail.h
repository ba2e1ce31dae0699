#pragma once

class QLabel;
class QVBoxLayout;

namespace pos {

// A strong title over a muted line of detail: the texts of a row of a list,
// a tile or a card's head. The caller makes the two labels (a wrapping
// QLabel or an ElidedLabel) and names them; this gives them the look.
QVBoxLayout* titleOverDetail(QLabel* title, QLabel* detail);

} // namespace pos
