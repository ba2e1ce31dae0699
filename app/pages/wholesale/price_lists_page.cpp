/*
 * Price lists from the till's own data fill a table, and the prices of one of them fill the
 * detail. A new state of the lists and a click in the table both go through showLists(), which
 * settles which list is shown and watches its prices. showPrices() then draws from the stored
 * lists, prices and product names, so it can be called whenever one of the three changes.
 */
#include "pages/wholesale/price_lists_page.h"

#include "features/catalog/catalog_providers.h"
#include "features/wholesale/wholesale_providers.h"
#include "pages/wholesale/wholesale_detail.h"
#include "pages/wholesale/wholesale_rules.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/back_office_row.h"
#include "widgets/list/pane_view.h"
#include "widgets/list/record_table.h"
#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/page_header_card.h"
#include "widgets/seams/binding.h"
#include "widgets/seams/list_model.h"

#include <QVBoxLayout>

namespace pos {

namespace {

// A variant id that occurs twice keeps the name of the later product, because insert() replaces
// the earlier entry.
QHash<QString, QString> priceListsNamesOf(const QList<Product>& catalog)
{
    QHash<QString, QString> names;
    names.reserve(catalog.size());
    for (const Product& p : catalog) {
        names.insert(p.variantId, p.name);
    }
    return names;
}

} // namespace

PriceListsPage::PriceListsPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_names(this, priceListsNamesOf, [this] { showPrices(); })
{
    setObjectName(QStringLiteral("priceListsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* header = new PageHeaderCard(appIcon(AppIcon::priceTag), QStringLiteral("Price lists"),
        QStringLiteral("Wholesale prices per customer group (changed in the portal)"));
    m_model = new ListModel<BackOfficeRow, QString>(
        BackOfficeRow::columns(), [](const BackOfficeRow& r) { return r.id; }, this);
    // A click only records the id and runs showLists() on the provider's present state, so
    // choosing a row follows the same path as new data.
    auto* table = new RecordTable(m_model, {.columns = BackOfficeRow::recordColumns(), .onSelect = [this](int row) {
                                                m_selectedId = m_model->at(row).id;
                                                showLists(m_container.read(localPriceListsProvider)->state());
                                            }});
    table->setObjectName(QStringLiteral("priceListTable"));
    m_listCard = new BackOfficeList(
        {.noun = QStringLiteral("Price lists"), .emptyText = QStringLiteral("No price lists yet. They are made in the portal.")},
        table, [this] { m_container.read(localPriceListsProvider)->refresh(); });
    m_frame = new BackOfficeFrame({.header = header, .list = m_listCard});
    auto* column = bareColumn(this);
    column->addWidget(m_frame, 1);

    // Bound after m_frame is made, because new names lead to showPrices(), which draws into it. If
    // the lists are not in yet, that call just clears the detail.
    bindState(this, container, catalogProvider, [this](const AsyncState<QList<Product>>& s) {
        if (s.value) {
            m_names.setProducts(*s.value);
        }
    });
    bindState(this, container, localPriceListsProvider, [this](const AsyncState<QList<PriceListRow>>& s) { showLists(s); });
}

PriceListsPage::~PriceListsPage() = default;

void PriceListsPage::showLists(const AsyncState<QList<PriceListRow>>& state)
{
    m_lists = state.value.value_or(QList<PriceListRow>{});
    PaneFacts facts;
    if (state.error) {
        // A local read has no sentence for the cashier: the noun words it.
        facts.error = UserError{QString(), *state.error};
    }
    facts.hasValue = state.hasValue();
    facts.empty = m_lists.isEmpty();
    facts.refreshing = state.refreshing;
    m_listCard->pane()->setFacts(facts);
    QList<BackOfficeRow> listed;
    for (const PriceListRow& list : std::as_const(m_lists)) {
        listed.append(wholesale::priceListRow(list));
    }
    m_model->setItems(listed);
    // The clicked list is shown while it exists, otherwise the first one. With lists A and B and B
    // clicked, B is shown; if a later state holds only A, A is shown. With no lists, shown stays
    // empty.
    std::optional<QString> shown;
    for (const PriceListRow& list : std::as_const(m_lists)) {
        if (list.id == m_selectedId) {
            shown = list.id;
        }
    }
    if (!shown && !m_lists.isEmpty()) {
        shown = m_lists.first().id;
    }
    m_listCard->table()->showSelected(BackOfficeRow::indexOfId(listed, shown));
    // The same list is still being watched, so its prices are kept and only the card is redrawn,
    // which picks up a changed name. Binding again would drop the prices and show the loading card
    // for no reason.
    if (shown == m_shownId && m_pricesHold) {
        showPrices();
        return;
    }
    m_shownId = shown;
    // Cleared before the new watch starts, so the former list's prices cannot appear under the new
    // list's name.
    m_prices.reset();
    delete m_pricesHold;
    if (shown) {
        m_pricesHold = new QObject(this);
        bindState(m_pricesHold.data(), m_container, localListPricesProvider(*shown), [this](const AsyncState<ListPrices>& s) {
            // A state without a value leaves earlier prices standing, so they stay on show during
            // a re-read.
            if (s.value) {
                m_prices = *s.value;
            }
            showPrices();
        });
    }
    showPrices();
}

void PriceListsPage::showPrices()
{
    // Points into m_lists, so it is good only within this call; showLists() replaces those items.
    const PriceListRow* list = nullptr;
    for (const PriceListRow& l : std::as_const(m_lists)) {
        if (l.id == m_shownId) {
            list = &l;
        }
    }
    if (!list) {
        m_frame->setDetail(nullptr);
        return;
    }
    if (!m_prices) {
        m_frame->setDetail(wholesale::loadingDetail(QStringLiteral("priceListDetail"), list->name));
        return;
    }
    // The names are looked up at each draw, so a card drawn before the catalog arrived is put
    // right by the redraw that m_names asks for.
    auto* card = new DetailCard(
        {.title = list->name, .children = wholesale::detailWidgets(wholesale::priceLines(*m_prices, m_names.table()))});
    card->setObjectName(QStringLiteral("priceListDetail"));
    m_frame->setDetail(card);
}

} // namespace pos
