#pragma once

#include "features/catalog/catalog_figures.h"
#include "models/inventory_item.h"
#include "widgets/list/catalog_rows.h"
#include "widgets/seams/steps_per_turn.h"

#include <QList>
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace pos {

class InventoryFiltersCard;
class ListFilterNotifier;
class InventoryStatsRow;
class InventoryTableCard;
class ProviderContainer;
class StockMovementCard;
class WideOrStacked;

// The inventory route: the stock of the till's own catalog, searched and
// filtered, its totals, and the latest stock movements the server reports.
// The table and totals work offline; nothing is changed here.
class InventoryPage final : public QWidget {
    Q_OBJECT
public:
    explicit InventoryPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~InventoryPage() override;

    bool isSideBySide() const;
    // Made a turn after the first frame.
    InventoryTableCard* tableCard() const { return m_table; }
    // Every part made and shown.
    bool isWhole() const;

private:
    void showFigures();
    void makeTable(const std::shared_ptr<ListFilterNotifier>& filter);
    void makeBody(ProviderContainer& container);
    void makeFilters(const std::shared_ptr<ListFilterNotifier>& filter);
    void makeMovements(ProviderContainer& container);
    void placeSideCard(QWidget* card, int stretch);
    void arrangeSide(bool wide);

    CatalogRows<InventoryFigures> m_rows;

    QVBoxLayout* m_column = nullptr;
    InventoryStatsRow* m_stats = nullptr;
    InventoryTableCard* m_table = nullptr;
    InventoryFiltersCard* m_filters = nullptr;
    StockMovementCard* m_movements = nullptr;
    QVBoxLayout* m_sideColumn = nullptr;
    WideOrStacked* m_body = nullptr;
    StepsPerTurn m_building{this}; // the parts after the first frame
};

} // namespace pos
