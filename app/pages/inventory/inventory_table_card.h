#pragma once

#include "models/inventory_item.h"
#include "widgets/cards/app_card.h"
#include "widgets/list/list_filter_bar.h"
#include "widgets/seams/list_model.h"

#include <QList>

namespace pos {

class RecordTable;

// One row of the inventory table: its number in the filtered list and
// its place in the catalog (the key).
struct InventoryRow {
    int number = 0;
    int at = 0;
    quint64 generation = 0; // which catalog the item came from
    InventoryItem item;

    // Same place in the same catalog is the same item: no field by field
    // compare of 100,000 rows per keystroke.
    friend bool operator==(const InventoryRow& a, const InventoryRow& b)
    {
        return a.number == b.number && a.at == b.at && a.generation == b.generation;
    }
};

// The filtered catalog without copying it.
struct InventorySelection {
    QList<InventoryItem> catalog;
    QList<int> rows;
    quint64 generation = 0; // changes with the catalog
};

// Every filtered item (no pages) under the search box and the filter row.
// Rows have no action.
class InventoryTableCard : public AppCard {
    Q_OBJECT
public:
    explicit InventoryTableCard(ListFilterBar::Params filters, QWidget* parent = nullptr);

    void setSelection(const InventorySelection& selection);
    void setCategories(const QStringList& categories);
    void setFilter(const ListFilter& filter);

    ListFilterBar* filters() const { return m_filters; }
    RecordTable* table() const { return m_table; }

    static constexpr int rowHeight = 64;

private:
    ListFilterBar* m_filters;
    ListModel<InventoryRow, int>* m_model;
    RecordTable* m_table;
};

} // namespace pos
