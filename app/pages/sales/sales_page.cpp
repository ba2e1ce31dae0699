#include "pages/sales/sales_page.h"

#include "core/db/outbox_providers.h"
#include "core/providers/clock_provider.h"
#include "utils/typing_pause.h"
#include "features/sales/sales_providers.h"
#include "pages/sales/close_day_dialog.h"
#include "pages/sales/sales_detail_card.h"
#include "pages/sales/sales_list_card.h"
#include "pages/sales/sales_rules.h"
#include "pages/sales/sales_stats_row.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/header_button.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/page/page_status_bar_sync.h"
#include "widgets/page/select_prompt_card.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

AppCard* salesSelectPrompt() { return selectPromptCard(QStringLiteral("Select an order"), QStringLiteral("sales")); }

} // namespace

SalesPage::SalesPage(ProviderContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("salesPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_closing = new ActionRunner(this);

    auto* closeButton = new HeaderButton(appIcon(AppIcon::calendar), QStringLiteral("Close Day"), false, [this] { closeDay(); });
    closeButton->setObjectName(QStringLiteral("salesCloseDay"));
    // One close at a time: off while the day is added up and its dialog is open.
    m_closing->disableWhileBusy(closeButton);
    m_header = new PageHeaderCard(appIcon(AppIcon::posTerminal), QStringLiteral("Sales"), salespage::subtitle(0), {closeButton});
    m_header->setObjectName(QStringLiteral("salesHeader"));
    m_stats = new SalesStatsRow;
    auto* top = new QWidget;
    auto* topColumn = bareColumn(top, 16);
    topColumn->addWidget(m_header);
    topColumn->addWidget(m_stats);

    SalesListCard::Params params;
    params.onSearch = [this](const QString& text) { m_typed->type(text); };
    params.onPeriod = [this](const QString& code) { m_filter->setPeriod(code); };
    params.onStatus = [this](const std::optional<QString>& group) { m_filter->setStatus(group); };
    params.onTap = [this](const QString& id) { m_selected->select(id); };
    m_card = new SalesListCard(std::move(params));

    m_statusBar = new PageStatusBar(appIcon(AppIcon::posTerminal), salespage::ordersText(0), 0, this);
    followSyncState(m_statusBar, container);
    m_body = WideOrStacked::fillPage(this,
        {.top = top,
            .first = m_card,
            .second = salesSelectPrompt(),
            .firstFlex = 62,
            .secondFlex = 38,
            .firstStackedHeight = 560,
            .secondStackedHeight = 860,
            .wideFrom = wideFrom},
        QStringLiteral("salesBody"), m_statusBar);

    m_typed = std::make_unique<TypingPause>(
        *container.read(clockProvider), this, [this](const QString& text) { m_filter->setQuery(text); });

    // Watched for the page's life: the filter, the choice and the list go with it.
    bindState(this, container, salesFilterProvider, [this](const SalesFilter&) { refresh(); });
    bindState(this, container, selectedOrderProvider, [this](const std::optional<QString>&) { refresh(); });
    bindState(this, container, salesProvider, [this](const AsyncState<SalesData>&) { refresh(); });
    bindState(this, container, pendingCountProvider, [this](const AsyncState<qint64>& s) {
        m_pendingShown = s.value.value_or(0);
        m_header->setSubtitle(salespage::subtitle(m_pendingShown, m_waitingShown));
    });
    bindState(this, container, keptReturnCountProvider, [this](const AsyncState<qint64>& s) {
        m_waitingShown = s.value.value_or(0);
        m_header->setSubtitle(salespage::subtitle(m_pendingShown, m_waitingShown));
    });
    m_filter = container.read(salesFilterProvider);
    m_selected = container.read(selectedOrderProvider);
    m_list = container.read(salesProvider);
    refresh();
}

SalesPage::~SalesPage() = default;

void SalesPage::refresh()
{
    if (!m_filter || !m_list || !m_selected) {
        return; // still being made
    }
    const AsyncState<SalesData>& state = m_list->state();
    const QList<SalesOrder> orders = state.value ? state.value->orders : QList<SalesOrder>{};
    const SalesStats stats = state.value ? state.value->stats : SalesStats{};
    const std::optional<QString> shown = salespage::shownOrderId(orders, m_selected->state());
    const SalesFilter& filter = m_filter->state();
    m_card->setContent(orders, shown, filter.period, filter.status, salespage::emptyText(state.hasError(), state.hasValue()));
    if (!(stats == m_statsShown)) {
        m_statsShown = stats;
        m_stats->setStats(stats);
    }
    m_statusBar->setLabel(salespage::ordersText(stats.totalOrders));
    m_statusBar->setTotal(double(stats.salesMinor) / 100.0);
    showOrder(shown);
}

void SalesPage::showOrder(const std::optional<QString>& id)
{
    if (!id) {
        delete m_detailHold;
        m_shownId.reset();
        m_body->setSecond(salesSelectPrompt());
        return;
    }
    const auto show = [this](const AsyncState<OrderDetail>& detail) {
        m_body->setSecond(detail.value ? static_cast<QWidget*>(new SalesDetailCard(*detail.value, BrandX::brand(this).primary))
                                       : salesSelectPrompt());
    };
    if (id == m_shownId && m_detailHold) {
        return;
    }
    m_shownId = id;
    delete m_detailHold;
    m_detailHold = new QObject(this);
    bindState(m_detailHold.data(), m_container, orderDetailProvider(*id), show);
}

void SalesPage::closeDay()
{
    const auto closing
        = [page = QPointer<QWidget>(this), container = &m_container] { return showCloseDayDialog(page, *container); };
    m_closing->run(closing);
}

} // namespace pos
