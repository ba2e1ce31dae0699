#pragma once

#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace pos {

// One cell of a RecordTable painted in a page's own look (the back-office
// tables: 14 px text, a row number, a pill, the actions glyph). The table
// has painted the row's ground, its mark and its rule, and set the body font
// in the text colour; the page paints what the cell shows.
struct RecordCellPaint {
    QPainter* painter = nullptr;
    QRect cell;
    // The cell less its padding: 12 at the left, 8 at the right.
    QRect inner;
    QModelIndex index;
    QFont base;
    // The lines a text may take (the column's RecordColumn::lines).
    int lines = 1;

    int row() const { return index.row(); }
    int column() const { return index.column(); }

    // The row's position, counted from 1.
    void number() const;
    // The "more" glyph, centred: the row's actions.
    void more() const;
    // The text on the cell's lines, cut with an ellipsis only past the
    // last; strong in the semi-bold body font.
    void text(const QString& text, bool strong = false) const;
    // A tinted pill at the left, as wide as its text.
    void pill(const QString& text, const QColor& ink) const;
    // The cell's value (Qt::DisplayRole) as text.
    void shown() const { text(index.data().toString()); }

    static void drawElided(
        QPainter* painter, const QRect& rect, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // `text` in the painter's font, broken at its spaces into at most
    // `lines` lines of `width`, the last cut with an ellipsis when the text
    // runs on; one line when it fits on one.
    static QStringList wrapped(const QFont& font, const QString& text, int width, int lines);
    // The wrapped lines centred as a block in `rect` (no more than its
    // height holds), each placed across as `align` says.
    static void drawWrapped(
        QPainter* painter, const QRect& rect, const QString& text, int lines, Qt::Alignment align = Qt::AlignLeft);
    // The font the pills are measured and written in.
    static QFont pillFont(const QFont& base);
};

} // namespace pos
