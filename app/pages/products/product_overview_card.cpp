/*
 * Draws a card of catalog counts as a two by two grid of coloured tiles. The constructor builds
 * the tiles through overviewTile, which hands back the number label of each, and the card keeps
 * those labels so that setCounts can rewrite the figures without touching the rest. Colours are
 * set in a brand callback inside the tile, apart from the numbers, so a new count leaves the
 * styling alone.
 */
#include "pages/products/product_overview_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

// One tile: icon, label, and the number shrinking to fit. Null colour: the
// brand's.
FitLabel* overviewTile(QGridLayout* grid, int row, int col, AppIcon icon, const QString& label, std::optional<QColor> color,
    const QString& name, QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(name);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* glyph = new QLabel(tile);
    glyph->setFixedSize(20, 20);
    auto* text = new ElidedLabel(label, tile);
    AppTextStyles::muted().withSize(12).applyTo(text);
    top->addWidget(glyph);
    top->addWidget(text, 1);
    column->addLayout(top);
    auto* number = new FitLabel(QStringLiteral("0"), tile);
    // The number is named after its tile, so "overviewTotal" holds "overviewTotalValue".
    number->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(number);
    column->addStretch(1);
    followBrand(tile, [tile, glyph, number, icon, color](const BrandColors& b) {
        // A tile given its own colour keeps it whatever the brand; the total tile passes
        // std::nullopt and takes the brand's primary.
        const QColor ink = color.value_or(b.primary);
        glyph->setPixmap(tinted(appIcon(icon), ink, 20));
        AppTextStyles::bodyStrong().withSize(22).withColor(ink).applyTo(number);
        // The selector names the tile by its object name, set above. QLabel is itself a QFrame, so
        // a bare "QFrame" rule would also paint the wash and the round corners behind the glyph.
        tile->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }")
                                .arg(tile->objectName(), AppColors::css(tintOf(ink, TintLevel::Wash))));
    });
    grid->addWidget(tile, row, col);
    return number;
}

} // namespace

ProductOverviewCard::ProductOverviewCard(qint64 total, qint64 active, qint64 inactive, qint64 lowStock, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("productOverviewCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 12);
    column->addWidget(new CardHeader(appIcon(AppIcon::inventory), QStringLiteral("Product Overview")));
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    m_total = overviewTile(
        grid, 0, 0, AppIcon::box, QStringLiteral("Total Products"), std::nullopt, QStringLiteral("overviewTotal"), body);
    m_active = overviewTile(grid, 0, 1, AppIcon::checkCircleOutline, QStringLiteral("Active Products"), AppColors::positive(),
        QStringLiteral("overviewActive"), body);
    m_inactive = overviewTile(grid, 1, 0, AppIcon::block, QStringLiteral("Inactive Products"), AppColors::negative(),
        QStringLiteral("overviewInactive"), body);
    m_low = overviewTile(grid, 1, 1, AppIcon::alertCircle, QStringLiteral("Low Stock Items"), AppColors::offline(),
        QStringLiteral("overviewLowStock"), body);
    column->addLayout(grid, 1);
    setChild(body);
    // Comes after the tiles are made, since setCounts writes through the four labels without a
    // null check. It replaces the "0" they start with.
    setCounts(total, active, inactive, lowStock);
}

void ProductOverviewCard::setCounts(qint64 total, qint64 active, qint64 inactive, qint64 lowStock)
{
    m_total->setText(QString::number(total));
    m_active->setText(QString::number(active));
    m_inactive->setText(QString::number(inactive));
    m_low->setText(QString::number(lowStock));
}

} // namespace pos
