/*
 * Lays out the order history table with its search field and two pickers, and passes user input on
 * through the callbacks in `Params`. The card does no filtering itself: a choice goes out through
 * a callback, and the owner answers with `setContent`, which replaces rows, selection and picker
 * values together. Rows reach the table through a list model keyed by order id. The column getters
 * and the table's column layout are two separate lists that have to agree in number and order.
 */
#include "pages/sales/sales_list_card.h"

#include "models/sales_looks.h"
#include "pages/sales/sales_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/option_picker.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/record_table.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace pos {

namespace {

QVariant salesPillColor(const StatusLook& look) { return QVariant(QColor(QRgb(look.color().value()))); }

// Eight columns, matched by position with `table.columns` in the constructor. Adding, removing or
// moving one here needs the same change there, or a cell is drawn with another column's kind and
// width.
std::vector<ListColumn<SalesListRow>> salesColumns()
{
    std::vector<ListColumn<SalesListRow>> columns;
    columns.emplace_back(QStringLiteral("#"), [](const SalesListRow& r) { return QVariant(QString::number(r.position)); });
    columns.emplace_back(QStringLiteral("Order"), [](const SalesListRow& r) { return QVariant(r.order.number); });
    // `back()` is the column just appended, so each extra role has to be attached before the next
    // `emplace_back`.
    columns.back().with(RecordRole::subtitle, [](const SalesListRow& r) { return QVariant(channelLabel(r.order.channel)); });
    columns.emplace_back(QStringLiteral("Customer"), [](const SalesListRow& r) { return QVariant(r.order.customerName); });
    columns.emplace_back(
        QStringLiteral("Date & Time"), [](const SalesListRow& r) { return QVariant(salespage::orderWhen(r.order.placedAt)); });
    columns.emplace_back(QStringLiteral("Items"), [](const SalesListRow& r) { return QVariant(QString::number(r.order.items)); });
    // The total goes out as a raw number of minor units, not as text; its entry in the table
    // layout has the money kind.
    columns.emplace_back(QStringLiteral("Total Amount"), [](const SalesListRow& r) { return QVariant(r.order.totalMinor); });
    columns.emplace_back(QStringLiteral("Payment"),
        [](const SalesListRow& r) { return QVariant(paymentStatusLook(r.order.paymentStatus).label); });
    columns.back().with(
        RecordRole::tone, [](const SalesListRow& r) { return salesPillColor(paymentStatusLook(r.order.paymentStatus)); });
    columns.emplace_back(
        QStringLiteral("Status"), [](const SalesListRow& r) { return QVariant(orderStatusLook(r.order.status).label); });
    columns.back().with(RecordRole::tone, [](const SalesListRow& r) { return salesPillColor(orderStatusLook(r.order.status)); });
    return columns;
}

} // namespace

SalesListCard::SalesListCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("salesListCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    m_search = new SearchField({.hint = QStringLiteral("Search bill number, customer or phone..."),
                                   .onChanged = m_params.onSearch,
                                   .name = QStringLiteral("salesSearch")},
        body);
    // The starting choices, "all" and no status, hold only until the first `setContent` overwrites
    // them. Both picker callbacks test for an empty function before calling, so an owner may leave
    // them unset.
    m_period = new OptionPicker<QString>(
        salespage::periodOptions(), QStringLiteral("all"),
        [this](const QString& code) {
            if (m_params.onPeriod) {
                m_params.onPeriod(code);
            }
        },
        appIcon(AppIcon::calendar), body);
    m_period->setObjectName(QStringLiteral("salesPeriod"));
    m_status = new OptionPicker<std::optional<QString>>(
        salespage::statusOptions(), std::nullopt,
        [this](const std::optional<QString>& group) {
            if (m_params.onStatus) {
                m_params.onStatus(group);
            }
        },
        QIcon(), body);
    m_status->setObjectName(QStringLiteral("salesStatus"));

    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    pickers->addWidget(m_period, 1);
    pickers->addWidget(m_status, 1);
    // A plain QBoxLayout rather than a QHBoxLayout member type, because `resizeEvent` turns it
    // between a row and a column. In a row, search and pickers share the width 5 to 4.
    m_toolbar = new QBoxLayout(QBoxLayout::LeftToRight);
    m_toolbar->setSpacing(12);
    m_toolbar->addWidget(m_search, 5);
    m_toolbar->addLayout(pickers, 4);
    column->addLayout(m_toolbar);

    std::vector<ListColumn<SalesListRow>> columns = salesColumns();
    // The order id is the row's key, not its position, which shifts whenever the list changes.
    m_model = new ListModel<SalesListRow, QString>(
        std::move(columns), [](const SalesListRow& r) { return r.order.id; }, this);
    RecordTable::Params table;
    // Beside the detail on a narrower page, "#", Items and the date (all in
    // the detail) give way to the order, customer, total, payment and status.
    // The customer and the date wrap onto a second line rather than be cut.
    table.columns = {{.kind = CellKind::text, .flex = 7, .giveWay = 3}, {.kind = CellKind::title, .flex = 31},
        {.kind = CellKind::text, .flex = 28, .lines = 2}, {.kind = CellKind::text, .flex = 24, .giveWay = 1, .lines = 2},
        {.kind = CellKind::text, .flex = 10, .giveWay = 2}, {.kind = CellKind::money, .flex = 24, .align = Qt::AlignLeft},
        {.kind = CellKind::pill, .flex = 21}, {.kind = CellKind::pill, .flex = 22}};
    table.showHeader = true;
    table.rowHeight = 64;
    table.minWidth = 800;
    table.selectedTint = 0.04;
    table.onSelect = [this](int row) {
        // The row number is checked against the model before `at()`, so -1 or a row beyond the
        // current list is ignored.
        if (m_params.onTap && row >= 0 && row < m_model->rowCount()) {
            m_params.onTap(m_model->at(row).order.id);
        }
    };
    m_table = new RecordTable(m_model, table, body);
    m_table->setObjectName(QStringLiteral("salesTable"));
    column->addWidget(m_table, 1);
    setChild(body);
}

void SalesListCard::setContent(const QList<SalesOrder>& orders, const std::optional<QString>& shownId, const QString& period,
    const std::optional<QString>& status, const QString& emptyText)
{
    QList<SalesListRow> rows;
    // Stays -1 when no id is given or the order is not in this list, which selects no row.
    int shownRow = -1;
    for (const SalesOrder& o : orders) {
        if (shownId && o.id == *shownId) {
            shownRow = int(rows.size());
        }
        // The size before appending is the index and one more is the position: the third order has
        // index 2 and shows "3".
        rows.append({int(rows.size()) + 1, o});
    }
    // The rows are replaced before the selection is set, because `shownRow` counts in the new
    // list.
    m_model->setItems(rows);
    m_table->setMessage(emptyText);
    m_table->showSelected(shownRow);
    m_period->setValue(period);
    m_status->setValue(status);
}

void SalesListCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    // The card's margins are its own; the toolbar gets the rest.
    const bool oneRow = event->size().width() - 32 >= oneRowFrom;
    // The 32 is the 16 pixel margin on both sides. A card 792 wide leaves 760 and keeps one row;
    // at 791 only 759 is left and the toolbar stacks.
    m_toolbar->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace pos
