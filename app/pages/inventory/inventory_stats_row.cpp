/*
 * Shows four totals as tiles and places them by hand, since the row has no layout of its own. The
 * constructor builds the tiles from a local table, setTotals() changes only their numbers, and
 * each resize runs place(), which sets the tiles' positions and then the row's own height. The
 * line count and height come from InventoryRules, so the size reported to a parent layout and the
 * placing agree.
 */
#include "pages/inventory/inventory_stats_row.h"

#include "pages/inventory/inventory_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos {

namespace {

struct StockTileSpec {
    AppIcon icon;
    const char* title;
    const char* subtitle;
    std::optional<QColor> color; // none: the brand's
    const char* name;
};

QPixmap stockTileBadge(AppIcon icon, const QColor& color)
{
    return iconTile(appIcon(icon), color, tintOf(color, TintLevel::Pill), 52, 14, 24);
}

} // namespace

InventoryStatsRow::InventoryStatsRow(qint64 available, qint64 reserved, qint64 inTransit, qint64 lowStock, QWidget* parent) :
    QWidget(parent)
{
    setObjectName(QStringLiteral("inventoryStatsRow"));
    // The order here must match the values in setTotals(), which are paired with the tiles by
    // index.
    const StockTileSpec specs[] = {
        {AppIcon::inventory, "Available Stock", "Units that can be sold now", std::nullopt, "statAvailable"},
        {AppIcon::lock, "Reserved Stock", "For online orders and transfers", std::nullopt, "statReserved"},
        {AppIcon::lorry, "In Transit", "On the way from another branch", AppColors::violet(), "statInTransit"},
        {AppIcon::alertCircle, "Low Stock", "Items at or below reorder level", AppColors::offline(), "statLowStock"},
    };
    for (const StockTileSpec& spec : specs) {
        auto* body = new QWidget;
        auto* line = bareRow(body, 12);
        auto* badge = new QLabel(body);
        badge->setFixedSize(52, 52);
        line->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* title = new ElidedLabel(QString::fromUtf8(spec.title), body);
        AppTextStyles::bodyStrong().withSize(13).applyTo(title);
        auto* value = new FitLabel(QStringLiteral("0"), body);
        value->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Value"));
        AppTextStyles::bodyStrong().withSize(22).applyTo(value);
        auto* subtitle = new ElidedLabel(QString::fromUtf8(spec.subtitle), body);
        AppTextStyles::muted().withSize(12).applyTo(subtitle);
        texts->addWidget(title);
        texts->addWidget(value);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* tile = new AppCard(body, {14, 12, 14, 12}, AppColors::card(), AppColors::border(), this);
        tile->setObjectName(QString::fromLatin1(spec.name));
        // Copied out because the brand callback can run after the loop and the local table are
        // gone.
        const AppIcon icon = spec.icon;
        const std::optional<QColor> color = spec.color;
        // Tiles with no colour of their own take the brand's primary colour on each call; the
        // other two keep violet and the offline colour.
        followBrand(tile,
            [badge, icon, color](const BrandColors& b) { badge->setPixmap(stockTileBadge(icon, color.value_or(b.primary))); });
        m_tiles.append(tile);
        m_values.append(value);
    }
    setTotals(available, reserved, inTransit, lowStock);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // One line of tiles is assumed until the first resize gives a width; place() then corrects the
    // height.
    setFixedHeight(InventoryRules::tileHeight);
}

void InventoryStatsRow::setTotals(qint64 available, qint64 reserved, qint64 inTransit, qint64 lowStock)
{
    const qint64 values[] = {available, reserved, inTransit, lowStock};
    for (int i = 0; i < 4; ++i) {
        m_values[i]->setText(InventoryRules::withCommas(values[i]));
    }
}

int InventoryStatsRow::tilesOnFirstLine() const { return InventoryRules::tilesPerLine(width()); }

int InventoryStatsRow::heightForWidth(int width) const { return InventoryRules::statsRowHeight(width); }

QSize InventoryStatsRow::sizeHint() const { return {900, InventoryRules::statsRowHeight(900)}; }

void InventoryStatsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void InventoryStatsRow::place()
{
    const int perLine = InventoryRules::tilesPerLine(width());
    const int gap = InventoryRules::tileGap;
    // The gaps come off first and the division rounds down: 902 wide gives (902 - 48) / 4 = 213,
    // leaving 2 pixels free at the right.
    const int tileWidth = (width() - (perLine - 1) * gap) / perLine;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int line = i / perLine;
        const int col = i % perLine;
        // At 700 wide there are 2 per line, each 342 wide, so the fourth tile lands at x 358, y
        // 120.
        m_tiles[i]->setGeometry(
            col * (tileWidth + gap), line * (InventoryRules::tileHeight + gap), tileWidth, InventoryRules::tileHeight);
    }
    const int h = InventoryRules::statsRowHeight(width());
    // Setting the height resizes the row and brings control back here. The height depends on the
    // width alone, so the next pass finds it right and stops.
    if (height() != h) {
        setFixedHeight(h);
    }
}

} // namespace pos
