/*
 * Shows the dashboard's figures in six parts that move between a wide arrangement and a scrolling
 * column. States from the provider enter through showState(): the first value is built in steps by
 * buildFirst() and uncovered by revealNext(), while later ones go through fill() in one go. m_data
 * stays empty until the last build step, and the other methods take it as the sign that both
 * charts exist. A resize moves the same parts into a new arrangement or lays out the stat cards
 * again.
 */
#include "pages/dashboard/dashboard_page.h"

#include "features/dashboard/dashboard_provider.h"
#include "pages/dashboard/dashboard_rules.h"
#include "pages/dashboard/sync_insight.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/donut_chart_card.h"
#include "widgets/cards/line_chart_card.h"
#include "widgets/cards/stat_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/payment_pill.h"
#include "widgets/list/data_table_card.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>

namespace pos {

namespace {

constexpr int kGap = 16;
constexpr int kStatHeight = 118;

QLabel* textCell(const QString& text)
{
    auto* label = new QLabel(text);
    // Shown literally: left to itself, QLabel would render text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    AppTextStyles::body().withSize(13).applyTo(label);
    return label;
}

QWidget* elidedCell(const QString& text)
{
    auto* label = new ElidedLabel(text);
    AppTextStyles::body().withSize(13).applyTo(label);
    return label;
}

QList<StatCard::Params> statCardParams(const DashboardData& d)
{
    const QString vsYesterday = QStringLiteral("vs yesterday");
    const QString same = QStringLiteral("Same as yesterday");
    // Works on its own copy of the params and returns it with either the trend and its caption or
    // the note, never both. The last three cards have no comparison with yesterday and so bypass
    // it.
    const auto trendOr = [&](const std::optional<QString>& trend, StatCard::Params p) {
        if (trend) {
            p.trend = trend;
            p.trendCaption = vsYesterday;
        } else {
            p.note = same;
        }
        return p;
    };
    return {
        trendOr(salesChange(d.today.salesMinor, d.yesterday.salesMinor),
            {appIcon(AppIcon::cart), AppColors::defaultBlue(), QStringLiteral("Today's Sales"), Fmt::minor(d.today.salesMinor),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
        trendOr(countChange(d.today.orders, d.yesterday.orders),
            {appIcon(AppIcon::receipt), AppColors::defaultBlue(), QStringLiteral("Orders"), QString::number(d.today.orders),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
        trendOr(countChange(d.today.customers, d.yesterday.customers),
            {appIcon(AppIcon::people), AppColors::violet(), QStringLiteral("Customers"), QString::number(d.today.customers),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
        {appIcon(AppIcon::inventory), AppColors::amber(), QStringLiteral("Inventory Value"), Fmt::minor(d.inventoryValueMinor),
            std::nullopt, std::nullopt, QStringLiteral("as on today"), std::nullopt},
        {appIcon(AppIcon::clipboardReturn), AppColors::negative(), QStringLiteral("Pending Returns"),
            QString::number(d.pendingReturns), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("View returns")},
        {appIcon(AppIcon::alertCircle), AppColors::negative(), QStringLiteral("Low Stock Alerts"),
            QString::number(d.lowStockItems), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("View products")},
    };
}

QWidget* recentBillsCard(const DashboardData& d)
{
    QList<QList<QWidget*>> rows;
    for (const DashBill& bill : d.recentBills) {
        QWidget* payment = nullptr;
        if (bill.payment) {
            payment = new PaymentPill(*bill.payment);
        } else {
            auto* unpaid = textCell(QStringLiteral("Unpaid"));
            AppTextStyles::muted().withSize(13).applyTo(unpaid);
            payment = unpaid;
        }
        // The six cells stand in the order of the six columns declared below, so a column added,
        // removed or moved there needs the same change here. The customer's name is the one cell
        // that may be elided.
        rows << QList<QWidget*>{textCell(bill.number), textCell(billTime(bill.placedAt, d.date)), elidedCell(bill.customer),
            textCell(QString::number(bill.items)), textCell(Fmt::minor(bill.totalMinor)), payment};
    }
    auto* card = new DataTableCard({appIcon(AppIcon::document), std::nullopt, QStringLiteral("Recent Bills"),
        {{QStringLiteral("#"), 3, Qt::AlignLeft}, {QStringLiteral("Time"), 3, Qt::AlignLeft},
            {QStringLiteral("Customer"), 4, Qt::AlignLeft}, {QStringLiteral("Items"), 2, Qt::AlignHCenter},
            {QStringLiteral("Total"), 3, Qt::AlignRight}, {QStringLiteral("Payment"), 3, Qt::AlignHCenter}},
        rows, 600});
    card->setObjectName(QStringLiteral("dashboardRecentBills"));
    return card;
}

QWidget* topProductsCard(const DashboardData& d)
{
    QList<QList<QWidget*>> rows;
    // The rank is only the position in topProducts, counted from 1; nothing is sorted here.
    int rank = 0;
    for (const DashTopProduct& p : d.topProducts) {
        auto* product = new QWidget;
        auto* line = bareRow(product, 6);
        auto* icon = new QLabel;
        icon->setPixmap(tinted(appIcon(AppIcon::box), AppColors::secondaryText(), 14));
        line->addWidget(icon);
        // Not ignored inside the cell's widget: the widget's width hint must
        // count the name, or the cell gives the name no room at all.
        QWidget* name = elidedCell(p.name);
        name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        rows << QList<QWidget*>{textCell(QString::number(++rank)), product, textCell(QString::number(p.quantity)),
            textCell(Fmt::minor(p.salesMinor))};
    }
    // No trophy in the icon set: the bar chart stands in, in the trophy's gold.
    auto* card = new DataTableCard({appIcon(AppIcon::barChart), AppColors::amber(),
        QStringLiteral("Top Selling Products (") + QString::number(d.topProductsDays) + QStringLiteral(" days)"),
        {{QStringLiteral("#"), 1, Qt::AlignLeft}, {QStringLiteral("Product"), 7, Qt::AlignLeft},
            {QStringLiteral("Qty Sold"), 3, Qt::AlignHCenter}, {QStringLiteral("Total Sales"), 4, Qt::AlignRight}},
        rows, 420});
    card->setObjectName(QStringLiteral("dashboardTopProducts"));
    return card;
}

QList<PaymentShare> sharesOf(const DashboardData& d) { return d.todayPayments; }

} // namespace

DashboardPage::DashboardPage(ProviderContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("dashboardPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    m_stack = new QStackedWidget(this);
    auto* outer = bareColumn(this);
    outer->addWidget(m_stack);

    m_loading = new QWidget;
    auto* spin = new QProgressBar;
    spin->setObjectName(QStringLiteral("dashboardLoading"));
    spin->setRange(0, 0); // turning, no amount
    spin->setTextVisible(false);
    spin->setFixedWidth(160);
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(spin, 0, Qt::AlignCenter);
    loadingLayout->addStretch();

    m_error = new QLabel(QStringLiteral("Could not load the dashboard."));
    m_error->setObjectName(QStringLiteral("dashboardError"));
    m_error->setAlignment(Qt::AlignCenter);
    AppTextStyles::muted().withSize(15).applyTo(m_error);

    m_content = new QWidget;
    m_contentLayout = bareColumn(m_content);

    // The first page added becomes the stack's current one, so the loading page shows until a
    // state picks another.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_content);

    m_stats = holder(QStringLiteral("dashboardStatCards"));
    m_bills = holder(QStringLiteral("dashboardBillsHolder"));
    m_tops = holder(QStringLiteral("dashboardTopsHolder"));
    m_sync = new SyncInsight(container, false);
    // These four parts exist from the start, while the two charts come in buildFirst(). Until
    // place() lays them out they are hidden children of m_content, which owns them and keeps them
    // from being windows of their own.
    for (QWidget* part : {m_stats, m_bills, m_tops, static_cast<QWidget*>(m_sync)}) {
        part->setParent(m_content);
        part->hide();
    }

    // Bound last, because showState() needs the stack, its pages and the holders to be there when
    // the first state comes.
    bindState(this, container, dashboardProvider, [this](const AsyncState<DashboardData>& s) { showState(s); });
}

// Makes an empty box for replaceIn() to fill. The box itself lasts as long as the page, so
// arrangements can hold on to it while its content is swapped.
QWidget* DashboardPage::holder(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    bareColumn(w);
    return w;
}

// Needs a holder that has a layout, as holder() makes it. takeAt() gives up ownership of the item,
// so the item and its widget are both deleted here. The old content is gone at once, not on a
// later turn: keep no pointers into it, and do not call this from a handler of a widget inside it.
void DashboardPage::replaceIn(QWidget* holder, QWidget* content)
{
    QLayout* layout = holder->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(content);
}

// m_trend is null until the last stage of buildFirst(), and m_donut until the first. Callers use
// the entries without a check, so they may run only after both are made.
QList<QWidget*> DashboardPage::parts() const { return {m_stats, m_trend, m_donut, m_bills, m_tops, m_sync}; }

void DashboardPage::showState(const AsyncState<DashboardData>& state)
{
    if (state.value && !m_data) {
        // Built over several turns of the event loop, a part a turn, so
        // the screen never stops for the whole page at once.
        // A newer first answer starts the building again.
        m_arriving = *state.value;
        std::vector<StepsPerTurn::Step> steps;
        // The stage is captured by value, so each step keeps its own number. Stages 0 to 2 prepare
        // parts and 3 falls to the default branch of buildFirst(), which has to come last because
        // it sets m_data and so ends the building.
        for (int stage = 0; stage < 4; ++stage) {
            steps.push_back([this, stage] { buildFirst(stage); });
        }
        m_building.run(std::move(steps));
    } else if (state.value) {
        fill(*state.value);
        m_stack->setCurrentWidget(m_content);
    } else if (!m_data) {
        m_stack->setCurrentWidget(state.hasError() ? static_cast<QWidget*>(m_error) : m_loading);
    }
    // A failed reload keeps the figures already shown.
}

// Runs one stage of the first build from the figures in m_arriving. The stages before the last
// only prepare hidden parts; the last one makes the trend, arranges everything and brings up the
// content page.
void DashboardPage::buildFirst(int stage)
{
    // Once the last stage has run, m_arriving is empty and m_data is set, so a further call does
    // nothing.
    if (!m_arriving || m_data) {
        return;
    }
    const DashboardData& data = *m_arriving;
    switch (stage) {
    case 0:
        // Made with the figures, not with the page: a chart costs the click
        // its first frame.
        if (!m_donut) {
            m_donut = new DonutChartCard(
                QStringLiteral("Payment Method Breakdown"), QStringLiteral("Today's sales by payment method"), {});
            m_donut->setObjectName(QStringLiteral("dashboardPayments"));
            m_donut->setParent(m_content);
            m_donut->hide();
        }
        // Outside the check above on purpose: when a newer first answer starts the building again,
        // the chart is already there and only needs the newer shares.
        m_donut->setShares(sharesOf(data));
        m_sync->setFromServer(data.fromServer);
        break;
    case 1:
        replaceIn(m_bills, recentBillsCard(data));
        break;
    case 2:
        replaceIn(m_tops, topProductsCard(data));
        break;
    default:
        // Moves the figures over and leaves m_arriving empty. `data` refers into m_arriving and
        // must not be read past this line, which is why the trend takes its ranges from *m_data.
        m_data = std::exchange(m_arriving, std::nullopt);
        m_trend = new LineChartCard(QStringLiteral("Sales Trend"), salesRanges(*m_data), appIcon(AppIcon::barChartBase), true);
        m_trend->setParent(m_content);
        m_trend->hide();
        // resizeEvent() ignores sizes until m_data is set, so the form is measured here for the
        // first time, before place() reads it.
        m_wide = dashboardIsWide(width());
        place(false);
        m_stack->setCurrentWidget(m_content);
        // A part shown a turn, the naming after them.
        m_building.run(std::vector<StepsPerTurn::Step>(parts().size() + 1, [this] { revealNext(); }));
        return;
    }
}

// Keeps no index: each call shows the first part still hidden and returns. If a resize makes
// place() show them all in between, the calls left over find nothing hidden and only set the name
// again.
void DashboardPage::revealNext()
{
    // Each part keeps its room while hidden, so showing one repaints only it.
    for (QWidget* part : {m_stats, static_cast<QWidget*>(m_donut), m_bills, m_tops, static_cast<QWidget*>(m_sync),
             static_cast<QWidget*>(m_trend)}) {
        // isHidden() tells whether the part itself was hidden, not whether it can be seen, so the
        // steps also advance while the page is off screen.
        if (part->isHidden()) {
            QSizePolicy policy = part->sizePolicy();
            policy.setRetainSizeWhenHidden(false);
            part->setSizePolicy(policy);
            part->show();
            return;
        }
    }
    // The trend last, and named only then: once it is there, the page is whole.
    m_trend->setObjectName(QStringLiteral("dashboardTrend"));
}

// Takes a later answer into the parts already on screen, so it may run only after the first build
// has made both charts. The charts and the sync part are updated, while both tables and the stat
// cards are built anew.
void DashboardPage::fill(const DashboardData& data)
{
    // Stored first, because fillStatCards() reads m_data and not the argument.
    m_data = data;
    m_trend->setRanges(salesRanges(data)); // the chosen range stays
    m_donut->setShares(sharesOf(data));
    replaceIn(m_bills, recentBillsCard(data));
    replaceIn(m_tops, topProductsCard(data));
    m_sync->setFromServer(data.fromServer);
    fillStatCards();
}

// Rebuilds the cards for the present form and width: one row with equal shares when wide, else a
// grid. It also fixes the height of m_stats, so the arrangement around it knows its room.
void DashboardPage::fillStatCards()
{
    if (!m_data) {
        return;
    }
    auto* cards = new QWidget;
    const QList<StatCard::Params> params = statCardParams(*m_data);
    if (m_wide) {
        auto* row = bareRow(cards, kGap);
        for (const StatCard::Params& p : params) {
            row->addWidget(new StatCard(p), 1);
        }
        m_stats->setFixedHeight(kStatHeight);
    } else {
        // Remembered so that resizeEvent() can tell when the number per row changes. It divides
        // below and so must be at least 1.
        m_perRow = statCardsPerRow(width());
        auto* grid = new QGridLayout(cards);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(kGap);
        for (int i = 0; i < params.size(); ++i) {
            auto* card = new StatCard(params[i]);
            card->setFixedHeight(kStatHeight);
            // Fills row by row: with three per row, i = 4 lands in row 1, column 1, both counted
            // from 0.
            grid->addWidget(card, i / m_perRow, i % m_perRow);
        }
        // Equal stretch in each column keeps the cards the same width, also when the last row is
        // not full.
        for (int c = 0; c < m_perRow; ++c) {
            grid->setColumnStretch(c, 1);
        }
        // Rounds up, so a partly filled row counts as a row. Six cards at four per row give (6 +
        // 3) / 4 = 2 rows, and a height of 2 * 118 + 16 = 252.
        const int rows = int((params.size() + m_perRow - 1) / m_perRow);
        m_stats->setFixedHeight(rows * kStatHeight + (rows - 1) * kGap);
    }
    for (StatCard* card : cards->findChildren<StatCard*>()) {
        card->setObjectName(QStringLiteral("dashboardStatCard"));
    }
    replaceIn(m_stats, cards);
}

// Builds the arrangement that m_wide asks for, so the caller sets m_wide first, and moves the six
// parts into it. With `reveal` they show at once. Without it, hidden parts stay hidden but hold
// their room in the layout, for revealNext() to show one by one.
void DashboardPage::place(bool reveal)
{
    // Take the parts out of the old arrangement before it goes.
    for (QWidget* part : parts()) {
        part->setParent(m_content);
    }
    // Null on the first call, when the delete does nothing. Later it also removes the old layouts
    // and, in the narrow form, the scroll area with its inner column.
    delete m_arrangement;

    QWidget* arrangement = nullptr;
    if (m_wide) {
        arrangement = new QWidget;
        auto* column = new QVBoxLayout(arrangement);
        column->setContentsMargins(kGap, kGap, kGap, kGap);
        column->setSpacing(kGap);
        column->addWidget(m_stats);
        auto* middle = new QHBoxLayout;
        middle->setSpacing(kGap);
        // Stretch factors that add up to 100, here and in the row below, so they read as
        // percentages of the width left after the gaps.
        middle->addWidget(m_trend, 62);
        middle->addWidget(m_donut, 38);
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(kGap);
        // The bills' table is the widest; on a full HD screen it stands
        // whole, without sideways scrolling.
        bottom->addWidget(m_bills, 40);
        bottom->addWidget(m_tops, 32);
        bottom->addWidget(m_sync, 28);
        column->addLayout(middle, 1);
        column->addLayout(bottom, 1);
        // The narrow form gives these five a fixed height, which they would otherwise carry along
        // into this one. m_stats is left out because fillStatCards() sets its height in both
        // forms.
        for (QWidget* part :
            {static_cast<QWidget*>(m_trend), static_cast<QWidget*>(m_donut), m_bills, m_tops, static_cast<QWidget*>(m_sync)}) {
            WideOrStacked::freeHeight(part);
        }
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("dashboardScroll"));
        // Lets the inner column follow the width of the viewport, so with the horizontal bar off
        // only the height scrolls.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget;
        inner->setProperty("role", "page");
        inner->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(kGap, kGap, kGap, kGap);
        column->setSpacing(kGap);
        column->addWidget(m_stats);
        const QList<std::pair<QWidget*, int>> stacked{
            {m_trend, 340}, {m_donut, 300}, {m_bills, 340}, {m_tops, 340}, {m_sync, 300}};
        for (const auto& [part, height] : stacked) {
            part->setFixedHeight(height);
            column->addWidget(part);
        }
        // Takes the height left over in a tall window, since the parts above have fixed heights.
        column->addStretch();
        scroll->setWidget(inner);
        arrangement = scroll;
    }
    if (m_wide) {
        arrangement->setObjectName(QStringLiteral("dashboardWide"));
    }
    m_contentLayout->addWidget(arrangement);
    m_arrangement = arrangement;
    for (QWidget* part : parts()) {
        if (reveal) {
            // Qt hides a widget when its parent changes, even one that was visible, so the moved
            // parts have to be shown again.
            part->show();
        } else if (part->isHidden()) {
            QSizePolicy policy = part->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            part->setSizePolicy(policy);
        }
    }
    // The cards depend on the form and the width, so each placing makes them anew. This is also
    // their first filling, as no stage of buildFirst() does it.
    fillStatCards();
}

// Crossing between the two forms places everything again. Within the narrow form only a new number
// of cards per row rebuilds the stat cards, and other resizes are left to the layouts.
void DashboardPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first build is done there is no trend to place; buildFirst() measures the width
    // itself at its end.
    if (!m_data) {
        return;
    }
    const bool wide = dashboardIsWide(width());
    if (wide != m_wide) {
        m_wide = wide;
        place();
    } else if (!m_wide && statCardsPerRow(width()) != m_perRow) {
        fillStatCards();
    }
}

} // namespace pos
