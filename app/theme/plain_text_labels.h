#pragma once

class QApplication;

namespace pos {

// Every label of the application shows its text as it is: a product name,
// a customer's note or a server's message that looks like HTML ("<b>",
// "&amp;") is drawn as those characters, never as markup. A label that
// means markup says so with setTextFormat(Qt::RichText) before it is shown.
// Installing twice is harmless.
void showLabelsAsPlainText(QApplication& app);

} // namespace pos
