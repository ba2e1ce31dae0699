/*
 * Lays out one report in a scroll area, either as a single screen or as a stacked column. The
 * constructor builds the lasting frame, setReport() replaces the cards with new ones, and
 * arrange() puts them into the layouts. arrange() also runs on each resize, but does its work only
 * when the choice of layout has changed or setReport() has brought new cards. Before the first
 * report there are no cards and it returns at once.
 */
#include "pages/reports/report_view.h"

#include "pages/reports/report_kpi_row.h"
#include "pages/reports/report_view_rules.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/cards/breakdown_donut_card.h"
#include "widgets/cards/channel_sales_card.h"
#include "widgets/cards/line_chart_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/page/wide_or_stacked.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace pos {

namespace {

// The trend's legend: a dot in the brand colour and "Total Sales".
QWidget* reportTrendLegend()
{
    auto* legend = new QWidget;
    auto* row = bareRow(legend, 6);
    auto* dot = new QLabel(legend);
    dot->setFixedSize(10, 10);
    followBrand(dot, [dot](const BrandColors& b) {
        // A radius of half the 10-pixel side turns the square into a circle.
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(AppColors::css(b.primary)));
    });
    row->addWidget(dot);
    auto* text = new QLabel(QStringLiteral("Total Sales"), legend);
    AppTextStyles::muted().applyTo(text);
    row->addWidget(text);
    return legend;
}

} // namespace

ReportView::ReportView(QWidget* header, QWidget* parent) : QWidget(parent), m_header(header)
{
    setObjectName(QStringLiteral("reportView"));
    auto* outer = bareColumn(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reportScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is why the horizontal bar can stay off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("reportContent"));
    content->setProperty("role", "page");
    content->setAttribute(Qt::WA_StyledBackground);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(16);
    // The header must remain the first item: arrange() clears the column from index 1 on and never
    // adds the header again.
    m_column->addWidget(m_header);
    m_chartsRow = new QWidget(content);
    m_charts = new QBoxLayout(QBoxLayout::LeftToRight, m_chartsRow);
    m_charts->setContentsMargins(0, 0, 0, 0);
    m_charts->setSpacing(16);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
}

void ReportView::setReport(const ReportData& data)
{
    auto* content = m_scroll->widget();
    // Deleting a widget also takes it out of its layout, so no stale entry stays behind. On the
    // first report the pointers are null and the deletes do nothing.
    delete m_kpis;
    m_kpis = new ReportKpiRow(reportview::kpis(data), content);

    const QString title = data.hourly ? QStringLiteral("Hourly Sales Trend") : QStringLiteral("Daily Sales Trend");
    const QList<ChartRange> ranges{ChartRange{QStringLiteral("30 Days"), QString(), reportview::trendValues(data.trend),
        reportview::trendLabels(data.trend, data.hourly)}};
    delete m_trend;
    m_trend = new LineChartCard(title, ranges, appIcon(AppIcon::trendingUp), false, reportTrendLegend(), m_chartsRow);
    m_trend->setObjectName(QStringLiteral("reportTrend"));
    delete m_categories;
    m_categories = new BreakdownDonutCard(appIcon(AppIcon::pieChart), QStringLiteral("Sales by Category"),
        reportview::categorySlices(data.categories), m_chartsRow);
    m_categories->setObjectName(QStringLiteral("reportCategories"));
    delete m_payments;
    m_payments = new BreakdownDonutCard(
        appIcon(AppIcon::donutChart), QStringLiteral("Payment Mode Distribution"), reportview::paymentSlices(data), m_chartsRow);
    m_payments->setObjectName(QStringLiteral("reportPayments"));
    const QList<ChannelSales> rows = reportview::channelRows(data);
    delete m_channels;
    m_channels = new ChannelSalesCard(rows, content);
    m_channelHeight = reportview::channelCardHeight(int(rows.size()));
    m_channels->setFixedHeight(m_channelHeight);
    // The new cards are in no layout yet, so arrange() must run in full even if the size calls for
    // the same layout as before.
    m_arranged = false;
    arrange();
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ReportView::arrange()
{
    if (!m_kpis) {
        return;
    }
    // Measured on the view itself and not on the scrolled content, whose height depends on the
    // outcome.
    const bool oneScreen = reportview::fitsOneScreen(size());
    if (m_arranged && oneScreen == m_oneScreen) {
        return;
    }
    m_arranged = true;
    m_oneScreen = oneScreen;
    // takeAt() hands over the layout item, and deleting that leaves its widget alive to be added
    // again below. Old stretches go the same way.
    while (m_column->count() > 1) {
        delete m_column->takeAt(1);
    }
    while (m_charts->count() > 0) {
        delete m_charts->takeAt(0);
    }
    m_column->addWidget(m_kpis);
    m_charts->setDirection(oneScreen ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // On one screen the numbers share the width 40 : 30 : 30. A view 1150 wide has 1150 - 32 - 32
    // = 1086 left after margins and gaps, about 434 for the trend and 326 for each donut. Stacked,
    // there is no stretch.
    m_charts->addWidget(m_trend, oneScreen ? 40 : 0);
    m_charts->addWidget(m_categories, oneScreen ? 30 : 0);
    m_charts->addWidget(m_payments, oneScreen ? 30 : 0);
    for (auto [card, height] : {std::pair<QWidget*, int>{m_trend, 360}, {m_categories, 400}, {m_payments, 400}}) {
        WideOrStacked::fitHeight(card, oneScreen, height);
        if (oneScreen) {
            // Ignoring the cards' own width hints leaves the sharing to the stretch numbers, and
            // the cards grow to the height of the row. Stacked, they keep a fixed height instead.
            card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        } else {
            card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        }
    }
    // On one screen the charts row takes the spare height. Stacked, the stretch at the end takes
    // it, which keeps the cards together at the top.
    m_column->addWidget(m_chartsRow, oneScreen ? 1 : 0);
    m_column->addWidget(m_channels);
    if (!oneScreen) {
        m_column->addStretch(1);
    }
    m_scroll->setVerticalScrollBarPolicy(oneScreen ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

} // namespace pos
