/*
 * Serves table cells from positions into a shared catalog, converting an entry to an InventoryItem
 * only when a cell is asked for. setSelection() picks the smallest change to announce to the view,
 * and data() passes the row's item to the function its column registered for the role.
 */
#include "pages/inventory/inventory_rows_model.h"

#include "features/catalog/catalog_views.h"

#include <algorithm>

namespace pos {

InventoryRowsModel::InventoryRowsModel(std::vector<ListColumn<InventoryRow>> columns, QObject* parent) :
    QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void InventoryRowsModel::setSelection(const InventorySelection& selection)
{
    // Same catalog, same positions: the rows shown are already these.
    if (selection.generation == m_selection.generation && selection.rows == m_selection.rows) {
        return;
    }
    // The first rows of a search, then the whole of it: the rest is added
    // below, keeping the scroll.
    const qsizetype had = m_selection.rows.size();
    // With 50 rows shown and 400 given that begin with the same 50, rows 50 to 399 are announced
    // as inserted.
    if (selection.generation == m_selection.generation && had > 0 && selection.rows.size() > had
        && std::equal(m_selection.rows.cbegin(), m_selection.rows.cend(), selection.rows.cbegin())) {
        beginInsertRows({}, int(had), int(selection.rows.size()) - 1);
        m_selection = selection;
        m_madeFrom = nullptr;
        endInsertRows();
        return;
    }
    beginResetModel();
    m_selection = selection;
    // The kept item is matched by its entry's address, and a new catalog could place another entry
    // at the same address once the old one is freed.
    m_madeFrom = nullptr;
    endResetModel();
}

int InventoryRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_selection.rows.size()); }

int InventoryRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant InventoryRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto& roles = m_columns[index.column()].roles;
    const auto it = roles.find(role);
    if (it == roles.end()) {
        return {};
    }
    const int row = index.row();
    return it->second(InventoryRow{row + 1, itemAt(row)});
}

// The reference points at the single kept item, so it holds only until another row is asked for;
// neighbouring cells of one row convert the entry once.
const InventoryItem& InventoryRowsModel::itemAt(int row) const
{
    // An entry is never changed once made, and the selection holds it.
    const CatalogEntry* entry = &m_selection.catalog.at(m_selection.rows.at(row));
    if (entry != m_madeFrom) {
        m_made = toInventoryItem(*entry);
        m_madeFrom = entry;
    }
    return m_made;
}

QVariant InventoryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_columns.size())) {
        return m_columns[section].header;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace pos
