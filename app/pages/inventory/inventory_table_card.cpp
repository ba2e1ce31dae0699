/*
 * Builds a card with a filter bar above a table of stock rows, and passes later changes on to
 * them. inventoryColumns() tells the model what each cell holds, while the list of looks in the
 * constructor tells the table how to draw it; the two match by position, so both must keep the
 * same length and order. A new selection goes to the model, new categories and filters to the bar,
 * and the card itself keeps no copy of them.
 */
#include "pages/inventory/inventory_table_card.h"

#include "features/catalog/catalog_filters.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/list/record_table.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

namespace pos {

namespace {

// The ink of the stock number, the status text and the pill's tone all ask here, so they agree for
// a given row.
StockStatus inventoryRowStatus(const InventoryRow& r) { return inventoryStockStatus(r.item.available, r.item.reorderLevel); }

std::vector<ListColumn<InventoryRow>> inventoryColumns()
{
    std::vector<ListColumn<InventoryRow>> c;
    c.emplace_back(QStringLiteral("#"), [](const InventoryRow& r) { return QVariant(QString::number(r.number)); });
    c.emplace_back(QStringLiteral("Product"), [](const InventoryRow& r) { return QVariant(r.item.name); });
    // with() works on the column emplaced last, so these calls have to stay directly behind their
    // own emplace_back().
    c.back().with(RecordRole::subtitle, [](const InventoryRow& r) { return QVariant(r.item.category); });
    c.back().with(Qt::DecorationRole, [](const InventoryRow&) { return QVariant(appIcon(AppIcon::box)); });
    c.back().with(RecordRole::tileSize, [](const InventoryRow&) { return QVariant(44); });
    c.emplace_back(QStringLiteral("SKU"), [](const InventoryRow& r) { return QVariant(r.item.sku); });
    c.back().with(Qt::ForegroundRole, [](const InventoryRow&) { return QVariant(AppColors::secondaryText()); });
    c.emplace_back(
        QStringLiteral("Branch Stock"), [](const InventoryRow& r) { return QVariant(QString::number(r.item.available)); });
    // Red whenever the item is not in stock; the normal ink otherwise.
    c.back().with(Qt::ForegroundRole, [](const InventoryRow& r) {
        return inventoryRowStatus(r) == StockStatus::inStock ? QVariant() : QVariant(AppColors::negative());
    });
    c.emplace_back(QStringLiteral("Reorder Level"), [](const InventoryRow& r) {
        // A reorder level of 0 is printed as "0"; the dash stands for an item that has no level at
        // all.
        return QVariant(r.item.reorderLevel ? QString::number(*r.item.reorderLevel) : QStringLiteral("-"));
    });
    c.emplace_back(QStringLiteral("Reserved"), [](const InventoryRow& r) { return QVariant(QString::number(r.item.reserved)); });
    c.emplace_back(QStringLiteral("Status"), [](const InventoryRow& r) { return QVariant(label(inventoryRowStatus(r))); });
    c.back().with(
        RecordRole::tone, [](const InventoryRow& r) { return QVariant(QColor::fromRgb(color(inventoryRowStatus(r)).value())); });
    // The eighth column has no heading and no text. It pairs with the centred look that the
    // constructor appends last.
    c.emplace_back(QString(), [](const InventoryRow&) { return QVariant(); });
    return c;
}

} // namespace

InventoryTableCard::InventoryTableCard(ListFilterBar::Params filters, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("inventoryTableCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 0);
    m_filters = new ListFilterBar(std::move(filters), body);
    m_filters->setObjectName(QStringLiteral("inventoryFilterBar"));
    column->addWidget(m_filters);
    column->addSpacing(14);

    m_model = new InventoryRowsModel(inventoryColumns(), this);
    QList<RecordColumn> look;
    // Shares for the first seven columns, in the order of inventoryColumns(). With the 1 appended
    // below they add up to 25, of which Product has 7.
    for (const int flex : {1, 7, 4, 3, 3, 3, 3}) {
        look.append(RecordColumn{.kind = CellKind::text, .flex = flex});
    }
    // These are column positions: 1 is Product and 6 is Status. A column put in before them moves
    // both numbers.
    look[1].kind = CellKind::title;
    look[6].kind = CellKind::pill;
    look.append(RecordColumn{.kind = CellKind::text, .flex = 1, .align = Qt::AlignHCenter});
    m_table = new RecordTable(m_model, {.columns = look, .showHeader = true, .rowHeight = rowHeight, .minWidth = 820}, body);
    m_table->setObjectName(QStringLiteral("inventoryTable"));
    m_table->horizontalHeader()->setFixedHeight(42);
    // Rows have no action: nothing is chosen or highlighted.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    column->addWidget(m_table, 1);
    setChild(body);
}

void InventoryTableCard::setSelection(const InventorySelection& selection) { m_model->setSelection(selection); }

int InventoryTableCard::rowsInSight() const
{
    // Not laid out yet: a full-height window's worth.
    const int height = std::max(m_table->viewport()->height(), 1080);
    // Whole rows that fit, plus 4. The floor of 1080 gives 1080 / 64 = 16, so the answer is at
    // least 20; a viewport of 1400 gives 21 + 4 = 25.
    return height / rowHeight + 4;
}

void InventoryTableCard::setCategories(const QStringList& categories) { m_filters->setCategories(categories); }

void InventoryTableCard::setFilter(const ListFilter& filter) { m_filters->setFilter(filter); }

} // namespace pos
