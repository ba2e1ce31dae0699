/*
 * Joins the supplier list, the search text and the selection to a list card and a detail pane.
 * Typing goes through the body and comes back as a query, a tap changes the selection, and
 * refresh() reads the list and selection to fill both panes. edit() serves adding and changing
 * alike: it checks the right, runs the form, then refreshes the list and selects the supplier
 * named in the answer.
 */
#include "pages/purchases/suppliers_page.h"

#include "core/providers/clock_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/suppliers_providers.h"
#include "pages/purchases/supplier_detail_card.h"
#include "pages/purchases/supplier_form_dialog.h"
#include "pages/purchases/supplier_list_card.h"
#include "pages/purchases/suppliers_page_rules.h"
#include "theme/text_style.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/page/list_detail_body.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

SuppliersPage::SuppliersPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_editing(new ActionRunner(this))
{
    setObjectName(QStringLiteral("suppliersPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    SupplierListCard::Params params;
    // The card is built before m_body and m_selected are set. The callbacks capture the page and
    // read those members when called, so they must not fire during construction.
    params.onSearch = [this](const QString& text) { m_body->type(text); };
    params.onSelect = [this](const Supplier& s) { m_selected->select(s.id); };
    params.onAdd = [this] { edit(std::nullopt); };
    m_card = new SupplierListCard(std::move(params));
    // Adding and changing share this one runner; refresh() registers the edit button of each new
    // detail card with it too.
    m_editing->showBusyOn(m_card->addButton());

    m_body = new ListDetailBody(this, container,
        {.name = QStringLiteral("suppliers"),
            .prompt = QStringLiteral("Select a supplier"),
            .panes = {.first = m_card,
                .firstFlex = 64,
                .secondFlex = 36,
                .firstStackedHeight = 640,
                .secondStackedHeight = 880,
                .wideFrom = supplierspage::wideFrom},
            // The list row shows at once and until the record has come; a
            // record that cannot be read leaves it on show.
            .rules = {.unread = DetailRules::Unread::nothing,
                .again = DetailRules::Again::changedStandIn,
                .standInFirst = true,
                .keepPrompt = true},
            .onQuery = [this](const QString& text) { m_query->set(text); },
            .refresh = [this] { refresh(); }});

    // Watched for the page's life: the search, selection and list go with it.
    m_query = m_body->watch(supplierQueryProvider);
    m_selected = m_body->watch(selectedSupplierProvider);
    m_list = m_body->watch(supplierListProvider);
    // Starting comes last, since onQuery and refresh() use the three members set just above.
    m_body->start();
}

void SuppliersPage::edit(const std::optional<QString>& id)
{
    // No id means a new supplier, which needs the create right; an id needs the update right.
    const bool adding = !id;
    if (!canDo(m_container, adding ? QStringLiteral("suppliers:create") : QStringLiteral("suppliers:update"))) {
        MessageBar::showIn(MessageBar::hostOf(this), supplierspage::notAllowedText(adding), *m_container.read(clockProvider));
        return;
    }
    // The QPointer turns null if the page is destroyed before the form opens. The container is
    // captured by address and has to outlive the action.
    const auto opening
        = [page = QPointer<QWidget>(this), c = &m_container, id] { return SupplierFormDialog::open(page, *c, id); };
    m_editing->run(opening, [this, id](const std::optional<Json>& answer) {
        if (!answer) {
            return;
        }
        m_list->refresh();
        // Only a detail that already exists is refreshed, so a saved change reaches a card on show
        // without creating a detail just for this.
        if (id && m_container.exists(supplierDetailProvider(*id))) {
            m_container.read(supplierDetailProvider(*id))->refresh();
        }
        // The type is checked before reading, as get<std::string>() throws on a value that is not
        // a string.
        if (answer->is_object() && answer->contains("id") && (*answer)["id"].is_string()) {
            m_selected->select(toQt((*answer)["id"].get<std::string>()));
        }
    });
}

void SuppliersPage::refresh()
{
    const AsyncState<SupplierList>& state = m_list->state();
    // Rows are shown whenever the state holds a value, even beside an error. Without a value the
    // list is empty and emptyText() gives the reason.
    const QList<Supplier> listed = state.value ? state.value->suppliers : QList<Supplier>{};
    const qint64 total = state.value ? state.value->total : 0;
    const std::optional<QString> shown = supplierspage::shownSupplierId(listed, m_selected->state());
    m_card->setContent(listed, total, shown, supplierspage::emptyText(state.hasError(), state.failure, state.hasValue()));
    const std::optional<Supplier> row = ListDetailBody::entryOf(listed, shown);
    const auto card = [this](const Supplier& supplier) {
        // The id is copied into the callback, because the supplier reference may be gone by the
        // time the button is pressed.
        auto* detail = new SupplierDetailCard(supplier, [this, id = supplier.id] { edit(id); });
        m_editing->showBusyOn(detail->editButton());
        return detail;
    };
    const auto sameRow = [](const Supplier& a, const Supplier& b) {
        return a.name == b.name && a.phone == b.phone && a.outstanding == b.outstanding && a.active == b.active;
    };
    // With no listed row there is no id either, so no supplier's record is asked for.
    m_body->showDetail(
        supplierDetailProvider, row ? shown : std::nullopt, {.card = card, .standIn = row, .sameStandIn = sameRow});
}

} // namespace pos
