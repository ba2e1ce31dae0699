/*
 * Ties the sales providers to the header, statistics, order table, detail and status bar, and
 * starts the day close. Input from the list card changes the search, the filter or the selected
 * order, and `refresh()` then draws the page from the watched state instead of from the input
 * itself. The two header counts come through their own bindings and bypass `refresh()`. Closing
 * the day runs through an `ActionRunner` that also governs its button.
 */
#include "pages/sales/sales_page.h"

#include "core/db/outbox_providers.h"
#include "features/sales/sales_providers.h"
#include "pages/sales/close_day_dialog.h"
#include "pages/sales/sales_detail_card.h"
#include "pages/sales/sales_list_card.h"
#include "pages/sales/sales_rules.h"
#include "pages/sales/sales_stats_row.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/header_button.h"
#include "widgets/page/list_detail_body.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/page/page_status_bar_sync.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace pos {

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

    // These callbacks use `m_body`, `m_filter` and `m_selected`, which are assigned further down,
    // so none may be called before the constructor has set them. Typed text goes through the body
    // and comes back in `onQuery`, while the pickers write to the filter directly.
    SalesListCard::Params params;
    params.onSearch = [this](const QString& text) { m_body->type(text); };
    params.onPeriod = [this](const QString& code) { m_filter->setPeriod(code); };
    params.onStatus = [this](const std::optional<QString>& group) { m_filter->setStatus(group); };
    params.onTap = [this](const QString& id) { m_selected->select(id); };
    m_card = new SalesListCard(std::move(params));

    m_statusBar = new PageStatusBar(appIcon(AppIcon::posTerminal), salespage::ordersText(0), 0, this);
    followSyncState(m_statusBar, container);
    m_body = new ListDetailBody(this, container,
        {.name = QStringLiteral("sales"),
            .prompt = QStringLiteral("Select an order"),
            .panes = WideOrStacked::orderPanes(top, m_card, wideFrom),
            .statusBar = m_statusBar,
            .onQuery = [this](const QString& text) { m_filter->setQuery(text); },
            .refresh = [this] { refresh(); }});
    // Watched for the page's life: the filter, the choice and the list go with it.
    m_filter = m_body->watch(salesFilterProvider);
    m_selected = m_body->watch(selectedOrderProvider);
    m_list = m_body->watch(salesProvider);
    bindState(this, container, pendingCountProvider, [this](const AsyncState<qint64>& s) {
        // Each binding stores its own count and then writes the subtitle from both, so a change in
        // one does not wipe out the other. A state without a value counts as 0.
        m_pendingShown = s.value.value_or(0);
        m_header->setSubtitle(salespage::subtitle(m_pendingShown, m_waitingShown));
    });
    bindState(this, container, keptReturnCountProvider, [this](const AsyncState<qint64>& s) {
        m_waitingShown = s.value.value_or(0);
        m_header->setSubtitle(salespage::subtitle(m_pendingShown, m_waitingShown));
    });
    // Comes last because `refresh()` dereferences the watched list, filter and selection as well
    // as the widgets made above.
    m_body->start();
}

void SalesPage::refresh()
{
    const AsyncState<SalesData>& state = m_list->state();
    // Without a value the page falls back to an empty list and default statistics; the empty text
    // is then chosen from whether there is an error or a value.
    const QList<SalesOrder> orders = state.value ? state.value->orders : QList<SalesOrder>{};
    const SalesStats stats = state.value ? state.value->stats : SalesStats{};
    const std::optional<QString> shown = salespage::shownOrderId(orders, m_selected->state());
    const SalesFilter& filter = m_filter->state();
    m_card->setContent(orders, shown, filter.period, filter.status, salespage::emptyText(state.hasError(), state.hasValue()));
    // `m_statsShown` starts empty and an empty optional equals no statistics, so the first refresh
    // sets the row even if all figures are zero. After that, equal figures are skipped.
    if (!(stats == m_statsShown)) {
        m_statsShown = stats;
        m_stats->setStats(stats);
    }
    m_statusBar->setLabel(salespage::ordersText(stats.totalOrders));
    // Minor units become a decimal amount for the status bar: 12345 gives 123.45.
    m_statusBar->setTotal(double(stats.salesMinor) / 100.0);
    m_body->showDetail(orderDetailProvider, shown,
        {.card = [this](const OrderDetail& d) { return new SalesDetailCard(d, BrandX::brand(this).primary); }});
}

void SalesPage::closeDay()
{
    // The page is held by a QPointer, which reads as null if the widget is gone when the runner
    // calls this. The container is captured by address and has to outlive the task. The lambda
    // merely returns the task and is no coroutine itself, so the running close does not depend on
    // its captures.
    const auto closing
        = [page = QPointer<QWidget>(this), container = &m_container] { return showCloseDayDialog(page, *container); };
    m_closing->run(closing);
}

} // namespace pos
