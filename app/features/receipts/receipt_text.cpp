/*
 * Fits text to a fixed number of characters per line. Callers apply receiptPrintedText() first,
 * since it can lengthen a text; wrapText() and leftRight() then count characters as they stand,
 * and leftRight() falls back on wrapText() when its two sides do not fit.
 */
#include "features/receipts/receipt_text.h"

#include <stdexcept>

namespace pos {

namespace {

QStringList wordsOf(const QString& paragraph)
{
    QStringList words;
    QString word;
    for (const QChar c : paragraph) {
        // Runs of white space act as one break, so indents and double spaces do not survive
        // wrapping.
        if (c.isSpace()) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace

QString receiptPrintedText(const QString& text)
{
    QString out = text;
    out.replace(QChar(0x20B9), QStringLiteral("Rs."));
    return out;
}

QStringList wrapText(const QString& text, int width)
{
    if (width < 1)
        throw std::invalid_argument("width: must be at least 1");
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString current;
        for (QString word : wordsOf(paragraph)) {
            while (word.size() > width) {
                // The line in progress is put out first to keep the order. At width 4 "abcdefghij"
                // gives "abcd" and "efgh", and "ij" may still share its line with the next word.
                if (!current.isEmpty()) {
                    lines << current;
                    current.clear();
                }
                lines << word.left(width);
                word = word.mid(width);
            }
            if (!current.isEmpty()) {
                if (width >= current.size() + word.size() + 1) {
                    current += u' ' + word;
                    continue;
                }
                lines << current;
            }
            current = word;
        }
        if (!current.isEmpty())
            lines << current;
    }
    return lines;
}

QStringList leftRight(const QString& left, const QString& right, int width)
{
    // Signed, so texts that are too long give a negative gap and fail the test below.
    const qsizetype gap = width - left.size() - right.size();
    if (gap >= 1)
        return {left + QString(gap, u' ') + right};
    QStringList lines = wrapText(left, width);
    lines << right.rightJustified(width, u' ');
    return lines;
}

} // namespace pos
