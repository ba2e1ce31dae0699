/*
 * Joins the purchase filter, the selection and the orders list to the widgets that show them.
 * Input only changes state: typing, picks and taps go to the filter or the selection. refresh()
 * then reads the three states and hands the results to the list card, the figures, the status bar
 * and the detail. After a new order or a step on an open one, refreshData() has the data read
 * again, and no widget is patched by hand.
 */
#include "pages/purchases/purchases_page.h"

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

// Order matters here: the list card, the figures and the status bar are built before the body that
// receives them, and the states are watched only once the body exists.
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
    // These callbacks use members that are not set yet at this point. That works because they are
    // only stored here and run on later input. Search text takes a longer way than the picks: it
    // goes to the body, which passes it to the filter through onQuery.
    params.onSearch = [this](const QString& text) { m_body->type(text); };
    params.onPeriod = [this](const QString& code) { m_filter->setPeriod(code); };
    params.onStock = [this](const std::optional<QString>& code) { m_filter->setStock(code); };
    params.onTap = [this](const Purchase& p) { m_selected->select(p.id); };
    m_card = new PurchaseListCard(std::move(params));

    m_statusBar = new PageStatusBar(appIcon(AppIcon::cart), purchasespage::ordersText(0), 0, this);
    followSyncState(m_statusBar, container);
    m_body = new ListDetailBody(this, container,
        {.name = QStringLiteral("purchases"),
            .prompt = QStringLiteral("Select a purchase order"),
            .panes = WideOrStacked::orderPanes(top, m_card, purchasespage::wideFrom),
            .statusBar = m_statusBar,
            // A read without a value leaves a prompt on show in place.
            .rules = {.unread = DetailRules::Unread::keptPrompt},
            .onQuery = [this](const QString& text) { m_filter->setQuery(text); },
            .refresh = [this] { refresh(); }});

    // Permission is looked up again whenever the session state changes, so the button appears or
    // goes with the signed-in user's rights.
    bindState(this, container, sessionControllerProvider,
        [this](const SessionState&) { m_create->setVisible(canDo(m_container, QStringLiteral("procurement:create"))); });
    // Watched for the page's life: the filter, selection and list go with it.
    m_filter = m_body->watch(purchaseFilterProvider);
    m_selected = m_body->watch(selectedPurchaseProvider);
    m_list = m_body->watch(purchasesProvider);
    // Comes last because refresh() uses the filter, selection and list pointers without checking
    // them.
    m_body->start();
}

void PurchasesPage::create()
{
    // The dialog gets the page as a QPointer, which turns null if the page is destroyed, where a
    // plain pointer would dangle.
    m_creating->run(
        [ctx = QPointer<QWidget>(this), container = &m_container] { return CreatePurchaseDialog::open(ctx, *container); },
        [this](const std::optional<Json>& answer) {
            // No answer means that nothing was created, so neither the selection nor the list is
            // touched.
            if (!answer) {
                return;
            }
            // The type is checked before the id is read, since fetching a string from another JSON
            // type throws. An answer without a usable id still leads to a new read of the list;
            // only the selection stays as it was.
            if (answer->is_object() && answer->contains("id") && (*answer)["id"].is_string()) {
                m_selected->select(toQt((*answer)["id"].get<std::string>()));
            }
            refreshData(std::nullopt);
        });
}

// The list is read again in any case, since a step can change an order's status and the totals.
// The detail is read again only if its provider already exists, so this call does not bring one to
// life just to refresh it.
void PurchasesPage::refreshData(const std::optional<QString>& purchaseId)
{
    m_list->refresh();
    if (purchaseId && m_container.exists(purchaseDetailProvider(*purchaseId))) {
        m_container.read(purchaseDetailProvider(*purchaseId))->refresh();
    }
}

void PurchasesPage::refresh()
{
    const AsyncState<PurchaseData>& state = m_list->state();
    // Goes by the value and not by the error: whenever a value is there, its rows and totals are
    // shown, and listMessage() is told about both. Without one the table is empty and the figures
    // fall back to empty stats.
    const QList<Purchase> listed = state.value ? state.value->purchases : QList<Purchase>{};
    const PurchaseStats stats = state.value ? state.value->stats : PurchaseStats{};
    // One id, worked out from the list and the selection, serves both the marked row and the
    // detail, so the two show the same order.
    const std::optional<QString> shown = purchasespage::shownPurchaseId(listed, m_selected->state());
    const PurchaseFilter& filter = m_filter->state();
    m_card->setContent(listed, shown, filter.period, filter.stock,
        purchasespage::listMessage(state.hasError(), state.failure, state.hasValue()));
    m_stats->setStats(stats);
    m_statusBar->setLabel(purchasespage::ordersText(stats.total.orders));
    m_statusBar->setTotal(double(stats.total.amountMinor) / 100.0);
    // The detail on screen stays when a read changed nothing.
    const auto card = [this, id = shown.value_or(QString())](const Purchase& p) {
        // The callback keeps its own copy of the id, because it runs long after this function has
        // returned. A finished step therefore refreshes the order its panel was built for, even if
        // another one is selected by then.
        return new PurchaseDetailCard(p, new PurchaseActions(m_container, p.json, [this, id] { refreshData(id); }));
    };
    // Compares the whole JSON of the two reads, so a difference in one field is enough for a new
    // card. That includes fields the card does not show, since the actions panel is given the same
    // JSON.
    m_body->showDetail(purchaseDetailProvider, shown,
        {.card = card, .sameRead = [](const Purchase& a, const Purchase& b) { return a.json == b.json; }});
}

} // namespace pos
