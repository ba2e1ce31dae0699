#include "pages/wholesale/server_list_page.h"

#include "core/providers/clock_provider.h"
#include "pages/wholesale/wholesale_detail.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/search_field.h"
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

ServerListPage::ServerListPage(ProviderContainer& container, Params params, QWidget* parent) :
    QWidget(parent), m_container(container), m_params(std::move(params))
{
    setObjectName(m_params.name);
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* header = new PageHeaderCard(appIcon(m_params.icon), m_params.title, m_params.subtitle);

    auto* filters = new QWidget;
    auto* filterColumn = bareColumn(filters, 10);
    SearchField::Params search;
    search.hint = m_params.searchHint;
    search.clock = container.read(clockProvider).get(); // the container keeps it
    search.onSearch = [this](const QString& q) {
        m_query = q;
        followList();
    };
    auto* searchField = new SearchField(std::move(search));
    searchField->setObjectName(m_params.name + QStringLiteral("Search"));
    filterColumn->addWidget(searchField);
    if (!m_params.chips.isEmpty()) {
        m_chips = new FilterChips(m_params.chips, std::nullopt, [this](const FilterChips::Value& v) {
            m_chips->setSelected(v);
            if (v != m_status) { // the same chip again keeps the list
                m_status = v;
                followList();
            }
        });
        filterColumn->addWidget(m_chips);
    }

    m_model = new ListModel<BackOfficeRow, QString>(
        BackOfficeRow::columns(), [](const BackOfficeRow& r) { return r.id; }, this);
    auto* table = new RecordTable(m_model, {.columns = BackOfficeRow::recordColumns(), .onSelect = [this](int row) {
                                                m_selectedId = m_model->at(row).id;
                                                showList(m_container.read(m_params.list(listKey()))->state());
                                            }});
    table->setObjectName(m_params.name + QStringLiteral("Table"));
    m_listCard = new BackOfficeList({.noun = m_params.noun, .emptyText = m_params.emptyText}, table,
        [this] { m_container.read(m_params.list(listKey()))->refresh(); });
    m_frame = new BackOfficeFrame({.header = header, .filters = filters, .list = m_listCard, .detail = nullptr});
    auto* column = bareColumn(this);
    column->addWidget(m_frame, 1);
    followList();
}

ServerListPage::~ServerListPage() = default;

void ServerListPage::followList()
{
    delete m_listHold;
    m_listHold = new QObject(this);
    bindState(
        m_listHold.data(), m_container, m_params.list(listKey()), [this](const AsyncState<QList<Json>>& s) { showList(s); });
}

void ServerListPage::showList(const AsyncState<QList<Json>>& state)
{
    m_rows = state.value.value_or(QList<Json>{});
    PaneFacts facts;
    if (state.error) {
        facts = wholesale::listFailureFacts(state.failure);
    }
    facts.hasValue = state.hasValue();
    facts.empty = m_rows.isEmpty();
    facts.refreshing = state.refreshing;
    m_listCard->pane()->setFacts(facts);
    QList<BackOfficeRow> listed;
    for (const Json& row : std::as_const(m_rows)) {
        listed.append(m_params.row(row));
    }
    m_model->setItems(listed);
    const std::optional<Json> shown = wholesale::shownRow(m_rows, m_selectedId);
    m_shownId = shown ? std::optional<QString>(BackOfficeRow::idOf(*shown)) : std::nullopt;
    m_listCard->table()->showSelected(BackOfficeRow::indexOfId(listed, m_shownId));
    if (!shown) {
        m_frame->setDetail(nullptr);
        return;
    }
    auto* card
        = new DetailCard({.title = m_params.detailTitle(*shown), .children = wholesale::detailWidgets(m_params.detail(*shown))});
    card->setObjectName(m_params.name + QStringLiteral("Detail"));
    m_frame->setDetail(card);
}

WholesaleInvoicesPage::WholesaleInvoicesPage(ProviderContainer& container, QWidget* parent) :
    ServerListPage(container,
        {.name = QStringLiteral("wholesaleInvoices"),
            .icon = AppIcon::invoice,
            .title = QStringLiteral("Invoices"),
            .subtitle = QStringLiteral("Wholesale sales from this branch: paid, owed and due"),
            .searchHint = QStringLiteral("Search invoice, customer or their PO"),
            .chips = {{std::nullopt, QStringLiteral("All")}, {QStringLiteral("overdue"), QStringLiteral("Overdue")},
                {QStringLiteral("unpaid"), QStringLiteral("Unpaid")}, {QStringLiteral("part_paid"), QStringLiteral("Part paid")},
                {QStringLiteral("paid"), QStringLiteral("Paid")}},
            .noun = QStringLiteral("Invoices"),
            .emptyText = QStringLiteral("No wholesale invoices match."),
            .list = [](const StatusQuery& key) -> const Provider<FetchNotifier<QList<Json>>>& {
                return wholesaleInvoicesProvider(key);
            },
            .row = wholesale::invoiceRow,
            .detailTitle = wholesale::invoiceNumberOf,
            .detail = wholesale::invoiceLines},
        parent)
{
}

PaymentsReceivedPage::PaymentsReceivedPage(ProviderContainer& container, QWidget* parent) :
    ServerListPage(container,
        {.name = QStringLiteral("paymentsReceived"),
            .icon = AppIcon::payments,
            .title = QStringLiteral("Payments received"),
            .subtitle = QStringLiteral("Money business customers paid at this branch"),
            .searchHint = QStringLiteral("Search receipt, customer or reference"),
            .noun = QStringLiteral("Payments"),
            .emptyText = QStringLiteral("No payments received at this branch yet."),
            .list = [](const StatusQuery& key) -> const Provider<FetchNotifier<QList<Json>>>& {
                return customerReceiptsProvider(key.second);
            },
            .row = wholesale::receiptRow,
            .detailTitle = [](const Json& r) { return wholesale::textOf(r, "receipt_number"); },
            .detail = wholesale::receiptLines},
        parent)
{
}

} // namespace pos
