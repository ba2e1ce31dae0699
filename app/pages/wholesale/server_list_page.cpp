/*
 * Builds a page from a header, filters, a list and a detail pane, with all that differs between
 * pages passed in as Params. ServerListPart keeps the search, the status and the choice, and
 * reports the row to show through a callback. showRow() then fills or clears the detail pane. The
 * two concrete pages add texts, an icon, a provider and the functions that turn a JSON row into a
 * list row, a title and detail lines.
 */
#include "pages/wholesale/server_list_page.h"

#include "pages/wholesale/server_list_part.h"
#include "pages/wholesale/wholesale_detail.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/list/back_office_list.h"
#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/page_header_card.h"

#include <QVBoxLayout>

namespace pos {

ServerListPage::ServerListPage(ProviderContainer& container, Params params, QWidget* parent) :
    QWidget(parent), m_params(std::move(params))
{
    setObjectName(m_params.name);
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* header = new PageHeaderCard(appIcon(m_params.icon), m_params.title, m_params.subtitle);

    // The part gets copies of these values, since m_params is still needed here for the name and
    // the detail functions each time a row is shown.
    m_list = new ServerListPart(this, container,
        {.searchName = m_params.name + QStringLiteral("Search"),
            .searchHint = m_params.searchHint,
            .chips = m_params.chips,
            .tableName = m_params.name + QStringLiteral("Table"),
            .noun = m_params.noun,
            .emptyText = m_params.emptyText,
            .list = m_params.list,
            .row = m_params.row,
            .onShown = [this](const std::optional<Json>& shown) { showRow(shown); }});
    m_frame = new BackOfficeFrame({.header = header, .filters = m_list->filters(), .list = m_list->card(), .detail = nullptr});
    auto* column = bareColumn(this);
    column->addWidget(m_frame, 1);
    // Comes last because following the list leads to showRow(), which uses m_frame.
    m_list->follow();
}

StatusQuery ServerListPage::listKey() const { return m_list->key(); }

std::optional<QString> ServerListPage::shownId() const { return m_list->shownId(); }

// Runs after each list state and each choice, so the card is built anew from the latest reading
// even when the same row stays shown. An empty list clears the pane.
void ServerListPage::showRow(const std::optional<Json>& shown)
{
    if (!shown) {
        m_frame->setDetail(nullptr);
        return;
    }
    auto* card
        = new DetailCard({.title = m_params.detailTitle(*shown), .children = wholesale::detailWidgets(m_params.detail(*shown))});
    // For the invoices page this gives wholesaleInvoicesDetail, beside wholesaleInvoicesSearch and
    // wholesaleInvoicesTable.
    card->setObjectName(m_params.name + QStringLiteral("Detail"));
    m_frame->setDetail(card);
}

// The first chip has no value and so sets no status. The other four carry the codes that
// paymentStateLook() words and colours, so a new state needs an entry in both places.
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
                // The whole key is passed on, so status and search together select the list.
                return wholesaleInvoicesProvider(key);
            },
            .row = wholesale::invoiceRow,
            .detailTitle = wholesale::invoiceNumberOf,
            .detail = wholesale::invoiceLines},
        parent)
{
}

// No chips are given, so the part builds none and the status in its key stays empty.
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
                // Only the search text, the second half of the key, is used, as the status is
                // never set on this page.
                return customerReceiptsProvider(key.second);
            },
            .row = wholesale::receiptRow,
            .detailTitle = [](const Json& r) { return wholesale::textOf(r, "receipt_number"); },
            .detail = wholesale::receiptLines},
        parent)
{
}

} // namespace pos
