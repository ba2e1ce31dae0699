#pragma once

#include "features/catalog/catalog_figures.h"
#include "features/catalog/catalog_search_index.h"
#include "features/catalog/list_filter.h"
#include "models/inventory_item.h"
#include "utils/newest_wins.h"
#include "widgets/seams/steps_per_turn.h"

#include <QList>
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace pos {

class InventoryFiltersCard;
class ListFilterIndex;
class ListFilterNotifier;
class ListFilterSearch;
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
    void showCatalog(std::shared_ptr<const CatalogSearchIndex> catalog);
    void useCatalog(const CatalogList& catalog, std::shared_ptr<const ListFilterIndex> index, const InventoryFigures& figures);
    void showFilter(const ListFilter& filter);
    void refilter();
    void makeTable(const std::shared_ptr<ListFilterNotifier>& filter);
    void makeBody(ProviderContainer& container);
    void makeFilters(const std::shared_ptr<ListFilterNotifier>& filter);
    void makeMovements(ProviderContainer& container);
    void placeSideCard(QWidget* card, int stretch);
    void arrangeSide(bool wide);

    CatalogList m_catalog; // the one billing holds, shared
    ListFilterSearch* m_search;
    NewestWins m_preparing{this, WorkPool::interactive()}; // the latest catalog's search texts and figures
    InventoryFigures m_figures;
    ListFilter m_filter;
    quint64 m_generation = 0;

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
