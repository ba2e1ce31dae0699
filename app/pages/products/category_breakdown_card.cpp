/*
 * Shows a list of category counts as rows with share bars, built in batches so that a long list
 * doesn't block the event loop. setStats queues the steps that make hidden rows under m_rows; the
 * last step, showMade, swaps them in for the old ones. Until then the old rows stay visible and
 * rowCount still gives their number. A newer list can take over a run before its swap, so showMade
 * also clears away rows that were made and never placed.
 */
#include "pages/products/category_breakdown_card.h"

#include "pages/products/products_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/share_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace pos {

namespace {

QWidget* categoryRow(const CategoryStat& stat, qint64 total, QWidget* parent)
{
    const QColor ink = QColor::fromRgb(stat.color.value());
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("categoryRow"));
    row->setMinimumHeight(44);
    auto* column = bareColumn(row, 4);
    // With its partner at the end, this stretch keeps both lines centred when the row gets more
    // than its least height of 44.
    column->addStretch(1);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* dot = new QLabel(row);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(AppColors::css(ink)));
    auto* name = new ElidedLabel(stat.name, row);
    name->setObjectName(QStringLiteral("categoryName"));
    AppTextStyles::body().withSize(13).applyTo(name);
    auto* count = new QLabel(QString::number(stat.count), row);
    count->setObjectName(QStringLiteral("categoryCount"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(count);
    line->addWidget(dot);
    line->addWidget(name, 1);
    line->addWidget(count);
    column->addLayout(line);
    auto* barLine = new QHBoxLayout;
    barLine->setSpacing(8);
    // A total of 0 gives an empty bar instead of a division by zero; 3 of 12 gives 0.25.
    const double part = total > 0 ? double(stat.count) / double(total) : 0.0;
    barLine->addWidget(new ShareBar(part, ink, tintOf(ink, TintLevel::Pill), row), 1);
    auto* share = new QLabel(QString::number(ProductsRules::sharePercent(stat.count, total)) + u'%', row);
    share->setObjectName(QStringLiteral("categoryShare"));
    share->setMinimumWidth(40);
    share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AppTextStyles::muted().withSize(12).applyTo(share);
    barLine->addWidget(share);
    column->addLayout(barLine);
    column->addStretch(1);
    return row;
}

} // namespace

CategoryBreakdownCard::CategoryBreakdownCard(const QList<CategoryStat>& stats, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("categoryBreakdownCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 12);
    column->addWidget(new CardHeader(appIcon(AppIcon::pieChart), QStringLiteral("Products by Category")));
    // Rows share the height; past what fits they keep a readable height and
    // the list scrolls.
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("categoryRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the rows' widget grow to the viewport when they are few; when their least heights add
    // up to more, it scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowsColumn = bareColumn(m_rows, 6);
    scroll->setWidget(m_rows);
    column->addWidget(scroll, 1);
    setChild(body);
    // Needs m_rows and its column, since the steps put rows there. An empty list equals the
    // initial m_stats and returns at once.
    setStats(stats);
}

void CategoryBreakdownCard::setStats(const QList<CategoryStat>& stats)
{
    // Compares name and count in order, so setting the same list again costs no rebuild and leaves
    // a run under way alone.
    if (stats.size() == m_stats.size()
        && std::equal(stats.begin(), stats.end(), m_stats.begin(),
            [](const CategoryStat& a, const CategoryStat& b) { return a.name == b.name && a.count == b.count; })) {
        return;
    }
    m_stats = stats;
    qint64 total = 0;
    for (const CategoryStat& s : stats) {
        total += s.count;
    }
    // A few rows a turn: forty at once hold the screen past a frame.
    constexpr qsizetype kRowsPerTurn = 8;
    // Shared by the steps of this run only: the batches add their rows and the last step hands
    // them to showMade.
    auto made = std::make_shared<QList<QWidget*>>();
    std::vector<StepsPerTurn::Step> steps;
    // 20 categories give batches from 0, 8 and 16, the last with 4 rows. An empty list gives none,
    // and the swap alone clears the card.
    for (qsizetype from = 0; from < stats.size(); from += kRowsPerTurn) {
        steps.push_back([this, made, stats, total, from] {
            for (qsizetype i = from; i < std::min(from + kRowsPerTurn, stats.size()); ++i) {
                QWidget* row = categoryRow(stats.at(i), total, m_rows);
                row->hide();
                // Styling is done here, in the batch's own turn, so it doesn't pile up at the
                // swap.
                row->ensurePolished();
                made->append(row);
            }
        });
    }
    steps.push_back([this, made] { showMade(*made); });
    m_making.run(std::move(steps));
}

void CategoryBreakdownCard::showMade(QList<QWidget*> made)
{
    while (QLayoutItem* item = m_rowsColumn->takeAt(0)) {
        // A layout item doesn't own its widget, so both are deleted.
        delete item->widget();
        delete item;
    }
    // Rows of an overtaken list, made but never placed.
    for (QWidget* row : m_rows->findChildren<QWidget*>(QStringLiteral("categoryRow"), Qt::FindDirectChildrenOnly)) {
        if (!made.contains(row)) {
            delete row;
        }
    }
    for (QWidget* row : made) {
        // Equal shares of the height.
        m_rowsColumn->addWidget(row, 1);
        row->show();
    }
    m_shownRows = int(made.size());
}

int CategoryBreakdownCard::rowCount() const { return m_shownRows; }

} // namespace pos

