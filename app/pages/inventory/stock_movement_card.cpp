/*
 * Shows stock movements as a scrolling list under a row of group tabs, with a centred text in
 * place of the list when there is nothing to show. The constructor builds the frame once and then
 * fills it through setMovements(), which later calls use too; it throws the old rows away and
 * makes new ones when the movements differ. The card does no filtering: a tab reports its group
 * through onSelect, and whoever owns the card hands back matching movements, group and empty text.
 */
#include "pages/inventory/stock_movement_card.h"

#include "pages/inventory/inventory_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/view_all_link.h"
#include "widgets/list/filter_chips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace pos {

namespace {

AppIcon movementIcon(MovementType type)
{
    switch (type) {
    case MovementType::sale:
        return AppIcon::posTerminal;
    case MovementType::purchase:
        return AppIcon::lorry;
    case MovementType::transfer:
        return AppIcon::exchange;
    case MovementType::returned:
        return AppIcon::undo;
    case MovementType::adjustment:
        // Adjustment leaves the switch for the pencil below. With no default label here, a
        // compiler can warn when a new movement type has no case.
        break;
    }
    return AppIcon::pencil;
}

QWidget* movementRow(const StockMovement& m, QWidget* parent)
{
    // The colour of the movement type, used in full for the badge's icon and as a light tint
    // behind it. The quantity has its own colour, chosen by direction.
    const QColor ink = QColor::fromRgb(color(m.type).value());
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("movementRow"));
    row->setFixedHeight(62);
    auto* line = bareRow(row, 10);
    auto* badge = new QLabel(row);
    badge->setFixedSize(36, 36);
    badge->setPixmap(iconTile(appIcon(movementIcon(m.type)), ink, tintOf(ink, TintLevel::Pill), 36, 10, 20));
    line->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(label(m.type) + QStringLiteral(" - ") + m.product, row);
    title->setObjectName(QStringLiteral("movementTitle"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(title);
    auto* reference = new ElidedLabel(m.reference, row);
    AppTextStyles::muted().withSize(12).applyTo(reference);
    texts->addWidget(title);
    texts->addWidget(reference);
    // The texts take the width left over by the fixed parts, so a long product name is cut short
    // and the date, time and quantity stay in view.
    line->addLayout(texts, 1);
    auto* when = new QVBoxLayout;
    when->setSpacing(2);
    auto* date = new QLabel(m.date, row);
    auto* time = new QLabel(m.time, row);
    for (QLabel* l : {date, time}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppTextStyles::muted().withSize(12).applyTo(l);
        when->addWidget(l);
    }
    line->addLayout(when);
    auto* quantity = new QLabel(InventoryRules::quantityText(m.quantity), row);
    quantity->setObjectName(QStringLiteral("movementQuantity"));
    // Numbers narrower than this still take the same width, which keeps the dates beside them
    // lined up from row to row.
    quantity->setMinimumWidth(44);
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AppTextStyles::bodyStrong()
        .withSize(14)
        .withColor(InventoryRules::quantityIsIn(m.quantity) ? AppColors::positive() : AppColors::negative())
        .applyTo(quantity);
    line->addWidget(quantity);
    auto* chevron = new QLabel(row);
    chevron->setPixmap(tinted(appIcon(AppIcon::chevronRight), AppColors::secondaryText(), 18));
    line->addWidget(chevron);
    return row;
}

} // namespace

StockMovementCard::StockMovementCard(const QList<StockMovement>& movements, const Group& group,
    std::function<void(const Group&)> onSelect, const QString& emptyText, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("stockMovementCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 12);
    column->addWidget(new CardHeader(
        appIcon(AppIcon::exchange), QStringLiteral("Stock Movement"), std::nullopt, new ViewAllLink(QStringLiteral("View All"))));

    auto* tabsScroll = new QScrollArea(body);
    tabsScroll->setFrameShape(QFrame::NoFrame);
    tabsScroll->setWidgetResizable(true);
    tabsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabsScroll->viewport()->setAutoFillBackground(false);
    // Each chip pairs the group it reports with its caption, and nullopt is the group of "All".
    // The keys are plain strings that must match the groups used by the page: note "return", where
    // the enum says returned.
    m_tabs = new FilterChips(
        {{std::nullopt, QStringLiteral("All")}, {QStringLiteral("sale"), QStringLiteral("Sale")},
            {QStringLiteral("purchase"), QStringLiteral("Purchase")}, {QStringLiteral("transfer"), QStringLiteral("Transfer")},
            {QStringLiteral("return"), QStringLiteral("Return")}},
        group, std::move(onSelect));
    m_tabs->setObjectName(QStringLiteral("movementTabs"));
    tabsScroll->setWidget(m_tabs);
    // The height is fixed to the chips plus 4 pixels, so the scroll area takes no more room than
    // one line of tabs. When the card is too narrow, the tabs scroll sideways.
    tabsScroll->setFixedHeight(m_tabs->sizeHint().height() + 4);
    column->addWidget(tabsScroll);

    auto* stack = new QWidget(body);
    m_body = new QStackedLayout(stack);
    m_empty = new QLabel(emptyText, stack);
    m_empty->setObjectName(QStringLiteral("movementsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(m_empty);
    // Added first, so the empty text is page 0 and the list added below is page 1. setMovements()
    // picks the page by these numbers.
    m_body->addWidget(m_empty);
    auto* listScroll = new QScrollArea(stack);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 4, 0);
    m_listColumn->setSpacing(0);
    listScroll->setWidget(m_list);
    m_body->addWidget(listScroll);
    column->addWidget(stack, 1);
    setChild(body);
    // Has to come last, as it fills m_listColumn and switches m_body.
    setMovements(movements);
}

void StockMovementCard::setMovements(const QList<StockMovement>& movements)
{
    // Equal movements keep their rows and the scroll position. The count tells a filled column
    // from a new one: every fill leaves at least the stretch, so the first call gets through even
    // with an empty list.
    if (movements == m_movements && m_listColumn->count() > 0) {
        return;
    }
    m_movements = movements;
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted. The stretch has no widget,
        // and deleting its null pointer does nothing. takeAt(0) returns null once the column is
        // empty, which ends the loop.
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < movements.size(); ++i) {
        // Dividers go between rows and not above the first: 3 movements give 3 rows, 2 dividers
        // and the stretch, 6 items in all.
        if (i > 0) {
            auto* divider = new QFrame(m_list);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
            m_listColumn->addWidget(divider);
        }
        m_listColumn->addWidget(movementRow(movements.at(i), m_list));
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading over the card.
    m_listColumn->addStretch(1);
    m_body->setCurrentIndex(movements.isEmpty() ? 0 : 1);
}

void StockMovementCard::setGroup(const Group& group) { m_tabs->setSelected(group); }

void StockMovementCard::setEmptyText(const QString& text) { m_empty->setText(text); }

} // namespace pos
