/*
 * Builds the inventory screen in steps after the first paint and keeps its cards on one shared
 * filter and catalog. A choice in the table's bar or the filters card goes to the
 * ListFilterNotifier; m_rows follows that notifier and hands the filter, the matching rows and the
 * catalog's figures back to the cards through its callbacks. Movements come separately, from their
 * own two providers. The steps depend on their order: the table is made first, the body takes it
 * in, and the side cards need the body's side column.
 */
#include "pages/inventory/inventory_page.h"

#include "features/catalog/catalog_providers.h"
#include "features/stock/stock_movement_providers.h"
#include "pages/inventory/inventory_filters_card.h"
#include "pages/inventory/inventory_rules.h"
#include "pages/inventory/inventory_stats_row.h"
#include "pages/inventory/inventory_table_card.h"
#include "pages/inventory/stock_movement_card.h"
#include "pages/inventory/stock_sync_tile.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/binding.h"

#include <QVBoxLayout>
#include <utility>

namespace pos {

// m_rows is declared ahead of the card pointers, so they are not yet initialised while it is
// constructed. Its callbacks use them and must run only after the constructor's initialisers are
// done.
InventoryPage::InventoryPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_rows(this, container.read(inventoryFilterProvider)->state(),
        {.prepare =
                [](const std::shared_ptr<const CatalogSearchIndex>& catalog) {
                    std::vector<StockStatus> statuses;
                    // Working out the figures also fills the status list, which then moves into
                    // the filter index, so the two come from the same catalog entries.
                    const InventoryFigures figures = InventoryFigures::ofCatalog(catalog->entries(), &statuses);
                    return CatalogRows<InventoryFigures>::Prepared{
                        std::make_shared<const ListFilterIndex>(
                            catalog, ListFilterIndex::StockRule::inventory, std::move(statuses)),
                        figures};
                },
            .onCatalog = [this] { showFigures(); },
            .onFilter =
                [this](const ListFilter& f) {
                    m_table->setFilter(f);
                    // The table exists before m_rows starts following, but the filters card is
                    // made some steps later and takes the current filter then.
                    if (m_filters) {
                        m_filters->setFilter(f);
                    }
                },
            .rowsWanted = [this] { return m_table->rowsInSight(); },
            .onRows =
                [this](const QList<int>& rows, bool) {
                    m_table->setSelection({m_rows.catalog(), rows, m_rows.generation()});
                }})
{
    setObjectName(QStringLiteral("inventoryPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    const std::shared_ptr<ListFilterNotifier> filter = container.read(inventoryFilterProvider);

    // The first frame is the page's ground; its parts follow, a part a
    // turn. Made at once, with the click, they held the screen past a frame.
    m_column = bareColumn(this);
    // Both side cards are made before either is shown. The steps hold the container by reference,
    // so it must live until they have run, while the notifier is kept alive by the shared pointer
    // its lambdas copy.
    m_building.runAfterPaint(this,
        {[this, filter] { makeTable(filter); }, [this, &container] { makeBody(container); }, [this] { m_body->show(); },
            [this, filter] { makeFilters(filter); }, [this, &container] { makeMovements(container); },
            [this] { m_filters->show(); }, [this] { m_movements->show(); }});
}

void InventoryPage::makeTable(const std::shared_ptr<ListFilterNotifier>& filter)
{
    ListFilterBar::Params bar;
    bar.searchHint = QStringLiteral("Search product, barcode or SKU...");
    bar.statusHint = QStringLiteral("Stock Status");
    bar.oneLineFrom = 700;
    bar.buttonWidth = 110;
    bar.filter = m_rows.filter();
    // The handlers change only the notifier, never the table directly. The new filter comes back
    // through onFilter, which keeps the bar and the filters card showing the same choice.
    bar.onQuery = [filter](const QString& q) { filter->setQuery(q); };
    bar.onCategory = [filter](const std::optional<QString>& c) { filter->setCategory(c); };
    bar.onStatus = [filter](std::optional<StockStatus> s) { filter->setStatus(s); };
    bar.onClear = [filter] { filter->clear(); };
    // The page's own, unseen, until the body takes it.
    m_table = new InventoryTableCard(bar, this);
}

void InventoryPage::makeBody(ProviderContainer& container)
{
    auto* top = new QWidget;
    auto* topColumn = bareColumn(top, 16);
    topColumn->addWidget(new PageHeaderCard(appIcon(AppIcon::inventory), QStringLiteral("Inventory"),
        QStringLiteral("Manage stock levels, track movements and stay updated across all branches."), {new StockSyncTile}));
    m_stats = new InventoryStatsRow(0, 0, 0, 0);
    topColumn->addWidget(m_stats);

    // The side cards follow the body, a part a turn; their column holds
    // the table's width meanwhile.
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("inventorySideCards"));
    m_sideColumn = bareColumn(side, 16);

    // Stacked, the side column needs the filters' 300, the 16 gap and the movements' 420, which
    // makes 736. A change to either card's height belongs in this sum too.
    m_body = new WideOrStacked({.top = top,
                                   .first = m_table,
                                   .second = side,
                                   .firstFlex = 66,
                                   .secondFlex = 34,
                                   .firstStackedHeight = 640,
                                   .secondStackedHeight = 300 + 16 + 420,
                                   .wideFrom = InventoryRules::wideFrom,
                                   // The filters keep 300 of the side column.
                                   .leastPaneHeight = 0,
                                   .onArrange = [this](bool wide) { arrangeSide(wide); }},
        this);
    // Out of sight until the next turn: its first paint is a frame of its own.
    m_body->hide();
    m_column->addWidget(m_body);

    // Comes last because the callbacks use m_table and m_stats without a null check, and both
    // exist by now.
    m_rows.follow(container, inventoryFilterProvider);
}

void InventoryPage::makeFilters(const std::shared_ptr<ListFilterNotifier>& filter)
{
    InventoryFiltersCard::Params card;
    card.filter = m_rows.filter();
    card.categories = m_rows.figures().categories;
    card.onCategory = [filter](const std::optional<QString>& c) { filter->setCategory(c); };
    card.onStatus = [filter](std::optional<StockStatus> s) { filter->setStatus(s); };
    card.onClear = [filter] { filter->clear(); };
    m_filters = new InventoryFiltersCard(std::move(card));
    m_filters->setFixedHeight(300);
    placeSideCard(m_filters, 0);
}

void InventoryPage::makeMovements(ProviderContainer& container)
{
    const std::shared_ptr<MovementGroupNotifier> group = container.read(movementGroupProvider);
    m_movements = new StockMovementCard(
        {}, group->state(), [group](const StockMovementCard::Group& g) { group->select(g); },
        InventoryRules::movementsEmptyText(false, false));
    placeSideCard(m_movements, 1);
    // Bound after the card is made, since both bindings use m_movements unchecked.
    bindState(this, container, movementGroupProvider, [this](const std::optional<QString>& g) { m_movements->setGroup(g); });
    // While another group loads, the list in hand stays.
    bindState(this, container, stockMovementsProvider, [this](const AsyncState<QList<StockMovement>>& s) {
        m_movements->setEmptyText(InventoryRules::movementsEmptyText(s.hasError(), s.hasValue()));
        if (s.value) {
            m_movements->setMovements(*s.value);
        }
    });
}

void InventoryPage::placeSideCard(QWidget* card, int stretch)
{
    // Out of sight but in its place, styled now rather than when shown.
    QSizePolicy policy = card->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    // Hidden before joining the layout: Qt shows a widget added to a visible parent unless it was
    // hidden explicitly.
    card->hide();
    m_sideColumn->addWidget(card, stretch);
    // The body may have been arranged before this card existed, so the current arrangement is
    // applied again.
    arrangeSide(m_body->isSideBySide());
    card->ensurePolished();
}

// Called by the body when it is arranged and by placeSideCard(). It reads only its argument and
// m_movements, so it works while m_body is still null, and does nothing until the movement card is
// made.
void InventoryPage::arrangeSide(bool wide)
{
    // Wide: the movements take what the filters leave.
    if (m_movements) {
        WideOrStacked::fitHeight(m_movements, wide, 420);
    }
}

bool InventoryPage::isWhole() const { return !m_building.isRunning(); }

InventoryPage::~InventoryPage() = default;

// False until makeBody() has run.
bool InventoryPage::isSideBySide() const { return m_body && m_body->isSideBySide(); }

void InventoryPage::showFigures()
{
    const InventoryFigures& figures = m_rows.figures();
    m_stats->setTotals(figures.available, figures.reserved, figures.inTransit, figures.lowStock);
    m_table->setCategories(figures.categories);
    // Cards still to come read the figures when made.
    if (m_filters) {
        m_filters->setCategories(figures.categories);
    }
}

} // namespace pos
