#pragma once

#include "widgets/list/record_cell.h"

#include <QList>
#include <QTableView>
#include <functional>

namespace pos {

class RecordCellDelegate;

// A list of records over a ListModel (any table model): one row per record
// at one height, the shared cells painted by RecordCellDelegate, rows
// chosen by a click or by Enter on the row the arrow keys reached. The page
// keeps the selection and puts it back with showSelected.
class RecordTable : public QTableView {
    Q_OBJECT
public:
    struct Params {
        QList<RecordColumn> columns{};
        bool showHeader = false;
        std::function<void(int row)> onSelect{};
    };

    RecordTable(QAbstractItemModel* model, Params params, QWidget* parent = nullptr);

    // Highlights a row (-1: none) without telling onSelect.
    void showSelected(int row);
    int shownSelected() const;

    // Two-line cells need the taller row.
    static int rowHeightFor(const QList<RecordColumn>& columns);

private:
    Params m_params;
    RecordCellDelegate* m_delegate;
};

} // namespace pos
