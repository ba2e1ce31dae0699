#include "pages/purchases/purchases_page.h"

#include "core/providers/clock_provider.h"
#include "utils/typing_pause.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/purchase_filter.h"
#include "features/purchases/purchases_providers.h"
#include "pages/purchases/create_purchase_dialog.h"
#include "pages/purchases/purchase_actions.h"
#include "pages/purchases/purchase_detail_card.h"
#include "pages/purchases/purchase_list_card.h"
#include "pages/purchases/purchase_stats_row.h"
#include "pages/purchases/purchases_page_rules.h"
#include "theme/app_icons.h"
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
#include <QPointer>
#include <QVBoxLayout>

namespace pos {

namespace {

AppCard* purchaseSelectPrompt()
{
    return selectPromptCard(QStringLiteral("Select a purchase order"), QStringLiteral("purchases"));
}

} // namespace

PurchasesPage::PurchasesPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_creating(new ActionRunner(this))
{
    setObjectName(QStringLiteral("purchasesPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    m_create = new HeaderButton(appIcon(AppIcon::add), QStringLiteral("Create Purchase"), true, [this] { create(); });
    m_create->setObjectName(QStringLiteral("purchasesCreate"));
    auto* header = new PageHeaderCard(appIcon(AppIcon::document), QStringLiteral("Purchases"),
        QStringLiteral("Manage purchase orders, receive stock and track supplier invoices"), {m_create});
    header->setObjectName(QStringLiteral("purchasesHeader"));
    m_stats = new PurchaseStatsRow;
    auto* top = new QWidget;
    auto* topColumn = bareColumn(top, 16);
    topColumn->addWidget(header);
    topColumn->addWidget(m_stats);

    PurchaseListCard::Params params;
    params.onSearch = [this](const QString& text) { m_typed->type(text); };
    params.onPeriod = [this](const QString& code) { m_filter->setPeriod(code); };
    params.onStock = [this](const std::optional<QString>& code) { m_filter->setStock(code); };
    params.onTap = [this](const Purchase& p) { m_selected->select(p.id); };
    m_card = new PurchaseListCard(std::move(params));

    m_statusBar = new PageStatusBar(appIcon(AppIcon::cart), purchasespage::ordersText(0), 0, this);
    followSyncState(m_statusBar, container);
    m_body = WideOrStacked::fillPage(this,
        {.top = top,
            .first = m_card,
            .second = purchaseSelectPrompt(),
            .firstFlex = 62,
            .secondFlex = 38,
            .firstStackedHeight = 560,
            .secondStackedHeight = 860,
            .wideFrom = purchasespage::wideFrom},
        QStringLiteral("purchasesBody"), m_statusBar);

    m_typed = std::make_unique<TypingPause>(
        *container.read(clockProvider), this, [this](const QString& text) { m_filter->setQuery(text); });

    bindState(this, container, sessionControllerProvider,
        [this](const SessionState&) { m_create->setVisible(canDo(m_container, QStringLiteral("procurement:create"))); });
    // Watched for the page's life: the filter, selection and list go with it.
    bindState(this, container, purchaseFilterProvider, [this](const PurchaseFilter&) { refresh(); });
    bindState(this, container, selectedPurchaseProvider, [this](const std::optional<QString>&) { refresh(); });
    bindState(this, container, purchasesProvider, [this](const AsyncState<PurchaseData>&) { refresh(); });
    m_filter = container.read(purchaseFilterProvider);
    m_selected = container.read(selectedPurchaseProvider);
    m_list = container.read(purchasesProvider);
    refresh();
}

PurchasesPage::~PurchasesPage() = default;

void PurchasesPage::create()
{
    m_creating->run(
        [ctx = QPointer<QWidget>(this), container = &m_container] { return CreatePurchaseDialog::open(ctx, *container); },
        [this](const std::optional<Json>& answer) {
            if (!answer) {
                return;
            }
            if (answer->is_object() && answer->contains("id") && (*answer)["id"].is_string()) {
                m_selected->select(toQt((*answer)["id"].get<std::string>()));
            }
            refreshData(std::nullopt);
        });
}

void PurchasesPage::refreshData(const std::optional<QString>& purchaseId)
{
    m_list->refresh();
    if (purchaseId && m_container.exists(purchaseDetailProvider(*purchaseId))) {
        m_container.read(purchaseDetailProvider(*purchaseId))->refresh();
    }
}

void PurchasesPage::refresh()
{
    if (!m_filter || !m_list || !m_selected) {
        return; // still being made
    }
    const AsyncState<PurchaseData>& state = m_list->state();
    const QList<Purchase> listed = state.value ? state.value->purchases : QList<Purchase>{};
    const PurchaseStats stats = state.value ? state.value->stats : PurchaseStats{};
    const std::optional<QString> shown = purchasespage::shownPurchaseId(listed, m_selected->state());
    const PurchaseFilter& filter = m_filter->state();
    m_card->setContent(listed, shown, filter.period, filter.stock,
        purchasespage::listMessage(state.hasError(), state.failure, state.hasValue()));
    m_stats->setStats(stats);
    m_statusBar->setLabel(purchasespage::ordersText(stats.total.orders));
    m_statusBar->setTotal(double(stats.total.amountMinor) / 100.0);
    showPurchase(shown);
}

void PurchasesPage::showPurchase(const std::optional<QString>& id)
{
    if (!id) {
        delete m_detailHold;
        m_shownId.reset();
        m_shownDetail.reset();
        m_body->setSecond(purchaseSelectPrompt());
        return;
    }
    if (id == m_shownId && m_detailHold) {
        return;
    }
    m_shownId = id;
    m_shownDetail.reset();
    delete m_detailHold;
    m_detailHold = new QObject(this);
    bindState(m_detailHold.data(), m_container, purchaseDetailProvider(*id),
        [this, pid = *id](const AsyncState<Purchase>& detail) { showDetail(pid, detail.value); });
}

void PurchasesPage::showDetail(const QString& id, const std::optional<Purchase>& detail)
{
    if (!detail) {
        if (m_shownDetail || !m_body->second() || m_body->second()->objectName() != QStringLiteral("purchasesSelectCard")) {
            m_shownDetail.reset();
            m_body->setSecond(purchaseSelectPrompt());
        }
        return;
    }
    if (m_shownDetail && *m_shownDetail == detail->json) {
        return;
    }
    m_shownDetail = detail->json;
    auto* actions = new PurchaseActions(m_container, detail->json, [this, id] { refreshData(id); });
    m_body->setSecond(new PurchaseDetailCard(*detail, actions));
}

} // namespace pos
