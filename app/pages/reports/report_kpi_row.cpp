/*
 * Builds one card per KPI and positions the cards by hand, without a layout on the row itself.
 * Both heightForWidth() and place() get their column count from reportview::kpiColumns(), so the
 * height asked for matches the rows drawn. Each resize runs place(), which also updates the
 * minimum height.
 */
#include "pages/reports/report_kpi_row.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/fit_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kpiGap = 16;
constexpr int kpiHeight = 124;

// The tile comes back without a parent; the constructor adopts it.
QWidget* kpiTile(const ReportKpi& kpi)
{
    auto* content = new QWidget;
    auto* column = bareColumn(content, 4);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* icon = new QLabel(content);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(tinted(appIcon(kpi.icon), kpi.accent, 20));
    icon->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;").arg(AppColors::css(AppColors::withAlpha(kpi.accent, 0.12))));
    top->addWidget(icon);
    auto* label = new QLabel(kpi.label, content);
    label->setObjectName(QStringLiteral("reportKpiLabel"));
    AppTextStyles::label().applyTo(label);
    top->addWidget(label, 1);
    column->addLayout(top);
    auto* value = new FitLabel(kpi.value, content);
    value->setObjectName(QStringLiteral("reportKpiValue"));
    AppTextStyles::figure().withSize(22).applyTo(value);
    column->addWidget(value);
    auto* foot = new QHBoxLayout;
    foot->setSpacing(4);
    if (kpi.change) {
        // A leading '-' alone decides the direction, and it is cut off because the arrow already
        // shows it: "-12%" becomes "12%" with a falling arrow. Any other text, a zero change
        // included, counts as rising.
        const bool falling = kpi.change->startsWith(u'-');
        const QColor tone = falling ? AppColors::negative() : AppColors::positive();
        auto* arrow = new QLabel(content);
        arrow->setPixmap(tinted(appIcon(falling ? AppIcon::trendingDown : AppIcon::trendingUp), tone, 16));
        foot->addWidget(arrow);
        auto* change = new QLabel(falling ? kpi.change->mid(1) : *kpi.change, content);
        change->setObjectName(QStringLiteral("reportKpiChange"));
        AppTextStyles::bodyStrong().withColor(tone).applyTo(change);
        foot->addWidget(change);
    }
    auto* subtitle = new QLabel(kpi.subtitle, content);
    subtitle->setObjectName(QStringLiteral("reportKpiSubtitle"));
    // Ignoring the text's own width lets a long subtitle be cut short instead of forcing the tile
    // wider.
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::caption().applyTo(subtitle);
    foot->addWidget(subtitle, 1);
    column->addLayout(foot);
    auto* card = new AppCard(content, {16, 14, 16, 14});
    card->setObjectName(QStringLiteral("reportKpi"));
    return card;
}

} // namespace

ReportKpiRow::ReportKpiRow(const QList<ReportKpi>& kpis, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportKpiRow"));
    // Fixed height together with height-for-width makes a parent layout use heightForWidth() as
    // the row's height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const ReportKpi& kpi : kpis) {
        QWidget* tile = kpiTile(kpi);
        // The tiles are in no layout, so they have no useful position until the first resize
        // reaches place().
        tile->setParent(this);
        m_tiles.append(tile);
    }
}

int ReportKpiRow::heightForWidth(int width) const
{
    const int perRow = reportview::kpiColumns(width);
    // Rounds up: five tiles at three to a row give (5 + 2) / 3 = 2 rows, which is 2 * 124 + 16 =
    // 264 high. No tiles give 0.
    const int rows = (int(m_tiles.size()) + perRow - 1) / perRow;
    return rows > 0 ? rows * kpiHeight + (rows - 1) * kpiGap : 0;
}

void ReportKpiRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ReportKpiRow::place()
{
    const int perRow = reportview::kpiColumns(width());
    // At 1100 wide, five tiles get (1100 - 64) / 5 = 207 each; the division drops the remainder,
    // leaving one pixel free at the right.
    const int tileWidth = (width() - (perRow - 1) * kpiGap) / perRow;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        m_tiles[i]->setGeometry(col * (tileWidth + kpiGap), row * (kpiHeight + kpiGap), tileWidth, kpiHeight);
    }
    // The height depends on the width alone, so a resize caused by this call arrives at the same
    // value and settles.
    setMinimumHeight(heightForWidth(width()));
}

} // namespace pos
