#pragma once

#include "pages/inventory/inventory_rows_model.h"
#include "widgets/cards/app_card.h"
#include "widgets/list/list_filter_bar.h"

namespace pos {

class RecordTable;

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
    // The rows the table has room for, and a few more to scroll into.
    int rowsInSight() const;

    static constexpr int rowHeight = 64;

private:
    ListFilterBar* m_filters;
    InventoryRowsModel* m_model;
    RecordTable* m_table;
};

} // namespace pos
