/*
 * Lays out a fixed-width tile in its constructor: an icon, two lines of text, a pill and a
 * chevron. One green colours the ground, border, icon and pill, and all the texts are constants,
 * so nothing has to be updated later.
 */
#include "pages/inventory/stock_sync_tile.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/tinted_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

StockSyncTile::StockSyncTile(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("stockSyncTile"));
    setFixedWidth(tileWidth);
    const QColor green = AppColors::positive();
    // The selector names the tile by its object name, so the two strings must match. A bare QFrame
    // selector would also reach the labels inside, since QLabel is a QFrame, and draw the border
    // around them too.
    setStyleSheet(QStringLiteral("QFrame#stockSyncTile { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(AppColors::css(tintOf(green, TintLevel::Wash)), AppColors::css(tintOf(green, TintLevel::Pill))));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(tinted(appIcon(AppIcon::cloudDone), green, 26));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(QStringLiteral("Stock is synced with website orders"), this);
    AppTextStyles::bodyStrong().withSize(13).applyTo(title);
    auto* sub = new ElidedLabel(QStringLiteral("Inventory is automatically updated with online sales"), this);
    AppTextStyles::muted().withSize(12).applyTo(sub);
    texts->addWidget(title);
    texts->addWidget(sub);
    // The texts take all the spare width, which pushes the pill and the chevron to the right edge.
    line->addLayout(texts, 1);
    line->addWidget(new TintedPill(QStringLiteral("Synced"), green, this));
    auto* chevron = new QLabel(this);
    chevron->setPixmap(tinted(appIcon(AppIcon::chevronRight), AppColors::secondaryText(), 18));
    line->addWidget(chevron);
}

} // namespace pos
