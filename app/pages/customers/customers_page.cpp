/*
 * Joins a searchable customer list to the detail of one customer. Typed text goes through the
 * body, which hands it on to the filter as a query; tabs go straight to the filter and taps to the
 * selection. refresh() reads the list, filter and selection states together and sets both panes
 * from them. The card has to exist before the body that takes it as its first pane, and the body
 * before the watches made through it.
 */
#include "pages/customers/customers_page.h"

#include "features/backoffice/back_office_kit.h"
#include "features/customers/customer_providers.h"
#include "pages/customers/customer_detail_card.h"
#include "pages/customers/customer_list_card.h"
#include "pages/customers/customers_rules.h"
#include "theme/text_style.h"
#include "widgets/page/list_detail_body.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

CustomersPage::CustomersPage(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customersPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    CustomerListCard::Params params;
    // These callbacks read the members when they run, not when they are made, so they can name
    // m_body, m_filter and m_selected before those are set. None of them may fire until the
    // constructor has done so.
    params.onSearch = [this](const QString& text) { m_body->type(text); };
    params.onTab = [this](std::optional<CustomerType> tab) { m_filter->setTab(tab); };
    params.onTap = [this](const Customer& c) { m_selected->select(c.id); };
    m_card = new CustomerListCard(std::move(params));

    m_body = new ListDetailBody(this, container,
        {.name = QStringLiteral("customers"),
            .prompt = QStringLiteral("Select a customer"),
            .panes = {.first = m_card,
                .firstFlex = 62,
                .secondFlex = 38,
                .firstStackedHeight = 640,
                .secondStackedHeight = 820,
                .wideFrom = wideFrom},
            // The list's entry stands in while the detail loads or when it failed.
            .rules = {.unread = DetailRules::Unread::standIn, .again = DetailRules::Again::redraw},
            .onQuery = [this](const QString& text) { m_filter->setQuery(text); },
            .refresh = [this] { refresh(); }});

    // Watched for the page's life: the filter, selection and lists go with it.
    m_filter = m_body->watch(customerFilterProvider);
    m_selected = m_body->watch(selectedCustomerProvider);
    m_list = m_body->watch(customerListProvider);
    // Started last: refresh() dereferences all three watched notifiers, which are null until the
    // lines above have run.
    m_body->start();
}

void CustomersPage::refresh()
{
    const AsyncState<CustomerList>& state = m_list->state();
    // The rows of an earlier search do not stand under a search that failed.
    const bool failed = state.hasError();
    // A value kept beside an error does not count as listed, so the rows and all four counts go
    // empty together.
    const bool listing = state.value && !failed;
    const QList<Customer> listed = listing ? state.value->customers : QList<Customer>{};
    const std::array<qint64, 4> counts = listing
        ? std::array<qint64, 4>{state.value->allCount, state.value->regularCount, state.value->vipCount, state.value->newCount}
        : std::array<qint64, 4>{0, 0, 0, 0};
    const QString message = customers::listMessage(
        failed, isNetworkFailure(state.failure), state.hasValue(), failed ? boError(state.failure, QString()) : QString());
    m_card->setContent(listed, counts, m_filter->state().tab, message);
    const std::optional<QString> shown = customers::shownCustomerId(listed, m_selected->state());
    m_body->showDetail(customerDetailProvider, shown,
        {.card = [this](const Customer& c) { return new CustomerDetailCard(c, this); },
            .standIn = ListDetailBody::entryOf(listed, shown)});
}

} // namespace pos
