#pragma once

#include <QStringList>

namespace pos {

// Text as the receipt printer writes it: the printer has no rupee sign and
// writes "Rs." in its place, so lines are measured after this.
QString receiptPrintedText(const QString& text);

// Word wrap for fixed-width receipts: each line-feed-separated paragraph is
// split at white space and refilled up to `width` characters; a word longer
// than the width is cut into width-sized pieces; blank paragraphs vanish.
// Throws std::invalid_argument ("width: must be at least 1") below 1.
QStringList wrapText(const QString& text, int width);

// `left` and `right` on one line with `right` flush right when both fit with
// a space between; otherwise `left` wrapped, then `right` alone flush right
// (never cut, even when longer than the width).
QStringList leftRight(const QString& left, const QString& right, int width);

} // namespace pos
