#pragma once

#include "features/catalog/catalog_search_index.h"
#include "models/inventory_item.h"
#include "widgets/seams/list_column.h"

#include <QAbstractTableModel>
#include <QList>
#include <vector>

namespace pos {

// One row of the inventory table as its columns read it: its number in the
// filtered list and the catalog item, borrowed for the call.
struct InventoryRow {
    int number = 0;
    const InventoryItem& item;
};

// The filtered catalog without copying it: the shared catalog list and the
// positions that pass.
struct InventorySelection {
    CatalogList catalog;
    QList<int> rows;
    quint64 generation = 0; // changes with the catalog
};

// The inventory table's rows: the catalog shared, not copied, and the
// filtered positions into it; a row's item is made from its entry when the
// view asks, so only the rows drawn are ever made. Each keystroke may select a different 100,000
// rows; matching them to the last selection row by row cost more than the
// view's redraw, so a new selection is shown whole with a reset, one that
// only adds rows below the last adds them, and the same selection again
// changes nothing.
class InventoryRowsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit InventoryRowsModel(std::vector<ListColumn<InventoryRow>> columns, QObject* parent = nullptr);

    void setSelection(const InventorySelection& selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const InventoryItem& itemAt(int row) const;

    std::vector<ListColumn<InventoryRow>> m_columns;
    InventorySelection m_selection;
    // The last item made: a row's cells are asked for one after another.
    mutable const CatalogEntry* m_madeFrom = nullptr;
    mutable InventoryItem m_made;
};

} // namespace pos
