/*
 * Shows the sales totals as four cards placed by hand instead of by a layout. setStats deletes the
 * old cards, builds new ones from the figures and calls arrange, which a resize calls too. arrange
 * and heightFor both take the column count from salespage::tilesPerRow, so the positions and the
 * widget's fixed height agree.
 */
#include "pages/sales/sales_stats_row.h"

#include "pages/sales/sales_rules.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/cards/stat_card.h"

#include <QResizeEvent>

namespace pos {

// The row count is the four tiles divided by perRow, rounded up. Four to a row gives 1 row and 96,
// two give 2 rows and 2 * 96 + 16 = 208, one gives 4 rows and 432.
int SalesStatsRow::heightFor(int width)
{
    const int perRow = salespage::tilesPerRow(width);
    const int rows = (4 + perRow - 1) / perRow;
    return rows * tileHeight + (rows - 1) * gap;
}

SalesStatsRow::SalesStatsRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("salesStats"));
    // Default stats put the four tiles in place, so the row has its height before real figures
    // arrive.
    setStats({});
}

void SalesStatsRow::setStats(const SalesStats& stats)
{
    m_stats = stats;
    qDeleteAll(m_tiles);
    // qDeleteAll leaves the freed pointers in the list; without this, arrange would reach deleted
    // cards.
    m_tiles.clear();
    const BrandColors brand = BrandX::brand(this);
    struct Tile {
        AppIcon icon;
        QColor color;
        QString label;
        qint64 amount;
        QString caption;
        const char* name;
    };
    const QList<Tile> tiles{
        {AppIcon::barChart, brand.primary, QStringLiteral("Total Sales"), stats.salesMinor,
            salespage::ordersText(stats.totalOrders), "salesTileTotal"},
        {AppIcon::checkFilled, toneColor(Tone::success, brand), QStringLiteral("Completed"), stats.completed.amountMinor,
            salespage::groupCaption(stats.completed.orders, stats.totalOrders), "salesTileCompleted"},
        {AppIcon::pause, toneColor(Tone::attention, brand), QStringLiteral("In Progress"), stats.open.amountMinor,
            salespage::groupCaption(stats.open.orders, stats.totalOrders), "salesTileOpen"},
        {AppIcon::block, toneColor(Tone::danger, brand), QStringLiteral("Cancelled / Refunded"), stats.closed.amountMinor,
            salespage::groupCaption(stats.closed.orders, stats.totalOrders), "salesTileClosed"},
    };
    for (const Tile& t : tiles) {
        StatCard::Params p;
        p.icon = appIcon(t.icon);
        p.color = t.color;
        p.label = t.label;
        p.value = Fmt::minor(t.amount);
        p.note = t.caption;
        auto* card = new StatCard(p, this);
        card->setObjectName(QString::fromLatin1(t.name));
        card->setProperty("caption", t.caption);
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
        m_tiles.append(card);
    }
    arrange();
}

void SalesStatsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void SalesStatsRow::arrange()
{
    const int w = width();
    const int perRow = salespage::tilesPerRow(w);
    // The gaps come off first and the rest is shared in whole pixels: at 905 wide, (905 - 48) / 4
    // is 214, and the one pixel left over stays at the right edge.
    const int tileWidth = (w - (perRow - 1) * gap) / perRow;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        m_tiles[i]->setGeometry(col * (tileWidth + gap), row * (tileHeight + gap), tileWidth, tileHeight);
    }
    const int h = heightFor(w);
    // Fixing the height can bring another resize and so another call of arrange; the height is set
    // only when it differs, so that second pass settles.
    if (minimumHeight() != h || maximumHeight() != h) {
        setFixedHeight(h);
    }
}

} // namespace pos
