#pragma once

#include <QColor>
#include <QString>

namespace pos {

// What a RecordTable column shows in each cell; the column's ListColumn
// gives the values through the roles below.
enum class CellKind {
    text, // Qt::DisplayRole, on RecordColumn::lines lines, in Qt::ForegroundRole (a QColor) when given
    title, // Qt::DisplayRole in semi-bold, RecordRole::subtitle in grey under it
    money, // Qt::DisplayRole as paise (qint64) or a written amount (QString), right-aligned, RecordRole::subtitle as a note under
           // it
    pill, // Qt::DisplayRole in a tinted pill of RecordRole::tone (a QColor; slate grey when absent)
    number, // the row's position, counted from 1
    more, // the "more" glyph, centred: the row's actions
};

namespace RecordRole {
inline constexpr int subtitle = Qt::UserRole + 101;
inline constexpr int tone = Qt::UserRole + 102;
// With Qt::DecorationRole (a QIcon): the side of the square tile the icon
// sits on at the cell's left (44 when absent); the text follows it.
inline constexpr int tileSize = Qt::UserRole + 103;
} // namespace RecordRole

struct RecordColumn {
    CellKind kind = CellKind::text;
    // Fixed width in pixels; 0 shares the free width with the other 0 columns.
    int width = 0;
    // With a table's minWidth: this column's share of the width, by weight.
    int flex = 0;
    // Where the cell's text sits; none: the kind's own (money at the right).
    Qt::Alignment align = {};
    // Above 0: a column the detail beside the list shows too, hidden (the
    // highest first) while the table is narrower than its least width, so
    // the key columns show whole without scrolling sideways.
    int giveWay = 0;
    // Above 1: a text value too long for one line wraps at its spaces onto
    // up to this many lines, as many as the row's height holds; only what
    // runs past the last line is cut.
    int lines = 1;
};

// The pill colour of a row without a tone of its own.
inline QColor neutralTone() { return QColor(0x64, 0x74, 0x8B); }

} // namespace pos
