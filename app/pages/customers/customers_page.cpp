#include "pages/customers/customers_page.h"

#include "core/providers/clock_provider.h"
#include "utils/typing_pause.h"
#include "features/backoffice/back_office_kit.h"
#include "features/customers/customer_providers.h"
#include "pages/customers/customer_detail_card.h"
#include "pages/customers/customer_list_card.h"
#include "pages/customers/customers_rules.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/page/select_prompt_card.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

AppCard* selectPrompt() { return selectPromptCard(QStringLiteral("Select a customer"), QStringLiteral("customers")); }

} // namespace

CustomersPage::CustomersPage(ProviderContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("customersPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    CustomerListCard::Params params;
    params.onSearch = [this](const QString& text) { m_typed->type(text); };
    params.onTab = [this](std::optional<CustomerType> tab) { m_filter->setTab(tab); };
    params.onTap = [this](const Customer& c) { m_selected->select(c.id); };
    m_card = new CustomerListCard(std::move(params));

    m_body = WideOrStacked::fillPage(this,
        {.first = m_card,
            .second = selectPrompt(),
            .firstFlex = 62,
            .secondFlex = 38,
            .firstStackedHeight = 640,
            .secondStackedHeight = 820,
            .wideFrom = wideFrom},
        QStringLiteral("customersBody"));

    m_typed = std::make_unique<TypingPause>(
        *container.read(clockProvider), this, [this](const QString& text) { m_filter->setQuery(text); });

    // Watched for the page's life: the filter, selection and lists go with it.
    bindState(this, container, customerFilterProvider, [this](const CustomerFilter&) { refresh(); });
    bindState(this, container, selectedCustomerProvider, [this](const std::optional<QString>&) { refresh(); });
    bindState(this, container, customerListProvider, [this](const AsyncState<CustomerList>&) { refresh(); });
    m_filter = container.read(customerFilterProvider);
    m_selected = container.read(selectedCustomerProvider);
    m_list = container.read(customerListProvider);
    refresh();
}

CustomersPage::~CustomersPage() = default;

void CustomersPage::refresh()
{
    if (!m_filter || !m_list || !m_selected) {
        return; // still being made
    }
    const AsyncState<CustomerList>& state = m_list->state();
    // The rows of an earlier search do not stand under a search that failed.
    const bool failed = state.hasError();
    const bool listing = state.value && !failed;
    const QList<Customer> listed = listing ? state.value->customers : QList<Customer>{};
    const std::array<qint64, 4> counts = listing
        ? std::array<qint64, 4>{state.value->allCount, state.value->regularCount, state.value->vipCount, state.value->newCount}
        : std::array<qint64, 4>{0, 0, 0, 0};
    const QString message = customers::listMessage(
        failed, isNetworkFailure(state.failure), state.hasValue(), failed ? boError(state.failure, QString()) : QString());
    m_card->setContent(listed, counts, m_filter->state().tab, message);
    showCustomer(customers::shownCustomerId(listed, m_selected->state()));
}

void CustomersPage::showCustomer(const std::optional<QString>& id)
{
    if (!id) {
        delete m_detailHold;
        m_shownId.reset();
        m_body->setSecond(selectPrompt());
        return;
    }
    // The list's entry stands in while the detail loads or when it failed.
    const auto show = [this, cid = *id](const AsyncState<Customer>& detail) {
        std::optional<Customer> shown = detail.value;
        if (!shown && m_list->state().value) {
            for (const Customer& c : m_list->state().value->customers) {
                if (c.id == cid) {
                    shown = c;
                }
            }
        }
        if (shown) {
            m_body->setSecond(new CustomerDetailCard(*shown, this));
        }
    };
    if (id == m_shownId && m_detailHold) {
        show(m_container.read(customerDetailProvider(*id))->state());
        return;
    }
    m_shownId = id;
    delete m_detailHold;
    m_detailHold = new QObject(this);
    bindState(m_detailHold.data(), m_container, customerDetailProvider(*id), show);
}

} // namespace pos
