#pragma once

#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QRect>
#include <QString>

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

    int row() const { return index.row(); }
    int column() const { return index.column(); }

    // The row's position, counted from 1.
    void number() const;
    // The "more" glyph, centred: the row's actions.
    void more() const;
    // One line cut with an ellipsis; strong in the semi-bold body font.
    void text(const QString& text, bool strong = false) const;
    // A tinted pill at the left, as wide as its text.
    void pill(const QString& text, const QColor& ink) const;
    // The cell's value (Qt::DisplayRole) as one line.
    void shown() const { text(index.data().toString()); }

    static void drawElided(
        QPainter* painter, const QRect& rect, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // The font the pills are measured and written in.
    static QFont pillFont(const QFont& base);
};

} // namespace pos
