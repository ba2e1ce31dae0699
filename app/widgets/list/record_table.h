#pragma once

#include "widgets/list/record_cell.h"
#include "widgets/list/record_cell_paint.h"

#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

class QLabel;

namespace pos {

class RecordCellDelegate;

// A list of records over a ListModel (any table model): one row per record
// at one height, the shared cells painted by RecordCellDelegate, rows
// chosen by a click or by Enter on the row the arrow keys reached, once
// each: a double-click picks once, as its first click did. The page
// keeps the selection and puts it back with showSelected.
class RecordTable : public QTableView {
    Q_OBJECT
public:
    struct Params {
        QList<RecordColumn> columns{};
        bool showHeader = false;
        std::function<void(int row)> onSelect{};
        // 0: the height the cells need.
        int rowHeight = 0;
        // Above 0: the flex columns share at least this width, and a
        // narrower table scrolls sideways.
        int minWidth = 0;
        qreal selectedTint = 0.08;
        // Above 0: the header is a band this high in the page's colour, each
        // head placed as its column's align says (the back-office tables).
        int headerBand = 0;
        // False: the view chooses no row and takes no focus; a tap reports
        // the row, and the page marks the row it shows with showMarked.
        bool choosable = true;
        // The message label's object name, for a page's tests.
        QString messageName = QStringLiteral("recordTableMessage");
        // A page's own look of a row: paints each cell over the ground
        // (the mark and the rule) instead of the shared cells.
        std::function<void(const RecordCellPaint&)> paintCell{};
    };

    RecordTable(QAbstractItemModel* model, Params params, QWidget* parent = nullptr);

    // Highlights a row (-1: none) without telling onSelect.
    void showSelected(int row);
    int shownSelected() const;
    // Tints the row shown beside the table (-1: none) where the view
    // chooses no row itself.
    void showMarked(int row);

    const QList<RecordColumn>& columns() const { return m_params.columns; }

    // Shown centred under the header while the table has no rows.
    void setMessage(const QString& message);
    // The message while it shows, else empty.
    QString message() const;

    // Two-line cells need the taller row.
    static int rowHeightFor(const QList<RecordColumn>& columns);
    // Which columns show across `width`: every one from `minWidth` on;
    // narrower, the columns that give way go, the highest first, until the
    // rest fit their part of `minWidth`.
    static QList<bool> shownColumns(const QList<RecordColumn>& columns, int width, int minWidth);
    // The widths across `width`: the shown flex columns share at least
    // their part of `minWidth`, none under its `least` (in column order;
    // the heads' widths); fixed columns keep theirs, hidden ones get 0, and
    // the last flex column above its least takes the rounding.
    static QList<int> columnWidths(
        const QList<RecordColumn>& columns, int width, int minWidth, const QList<int>& least = {});

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitColumns();
    void placeMessage();

    Params m_params;
    RecordCellDelegate* m_delegate;
    QLabel* m_message = nullptr;
    // An activation heard now came from a key (Enter), not from a mouse.
    bool m_keyed = false;
};

} // namespace pos
