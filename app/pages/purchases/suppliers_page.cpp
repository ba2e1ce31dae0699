#include "pages/purchases/suppliers_page.h"

#include "core/providers/clock_provider.h"
#include "utils/typing_pause.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/suppliers_providers.h"
#include "pages/purchases/supplier_detail_card.h"
#include "pages/purchases/supplier_form_dialog.h"
#include "pages/purchases/supplier_list_card.h"
#include "pages/purchases/suppliers_page_rules.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/page/select_prompt_card.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

AppCard* supplierSelectPrompt() { return selectPromptCard(QStringLiteral("Select a supplier"), QStringLiteral("suppliers")); }

} // namespace

SuppliersPage::SuppliersPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_editing(new ActionRunner(this))
{
    setObjectName(QStringLiteral("suppliersPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    SupplierListCard::Params params;
    params.onSearch = [this](const QString& text) { m_typed->type(text); };
    params.onSelect = [this](const Supplier& s) { m_selected->select(s.id); };
    params.onAdd = [this] { edit(std::nullopt); };
    m_card = new SupplierListCard(std::move(params));
    m_editing->showBusyOn(m_card->addButton());

    m_body = WideOrStacked::fillPage(this,
        {.first = m_card,
            .second = supplierSelectPrompt(),
            .firstFlex = 64,
            .secondFlex = 36,
            .firstStackedHeight = 640,
            .secondStackedHeight = 880,
            .wideFrom = supplierspage::wideFrom},
        QStringLiteral("suppliersBody"));

    m_typed = std::make_unique<TypingPause>(
        *container.read(clockProvider), this, [this](const QString& text) { m_query->set(text); });

    // Watched for the page's life: the search, selection and list go with it.
    bindState(this, container, supplierQueryProvider, [this](const QString&) { refresh(); });
    bindState(this, container, selectedSupplierProvider, [this](const std::optional<QString>&) { refresh(); });
    bindState(this, container, supplierListProvider, [this](const AsyncState<SupplierList>&) { refresh(); });
    m_query = container.read(supplierQueryProvider);
    m_selected = container.read(selectedSupplierProvider);
    m_list = container.read(supplierListProvider);
    refresh();
}

SuppliersPage::~SuppliersPage() = default;

void SuppliersPage::edit(const std::optional<QString>& id)
{
    const bool adding = !id;
    if (!canDo(m_container, adding ? QStringLiteral("suppliers:create") : QStringLiteral("suppliers:update"))) {
        MessageBar::showIn(MessageBar::hostOf(this), supplierspage::notAllowedText(adding), *m_container.read(clockProvider));
        return;
    }
    const auto opening
        = [page = QPointer<QWidget>(this), c = &m_container, id] { return SupplierFormDialog::open(page, *c, id); };
    m_editing->run(opening, [this, id](const std::optional<Json>& answer) {
        if (!answer) {
            return;
        }
        m_list->refresh();
        if (id && m_container.exists(supplierDetailProvider(*id))) {
            m_container.read(supplierDetailProvider(*id))->refresh();
        }
        if (answer->is_object() && answer->contains("id") && (*answer)["id"].is_string()) {
            m_selected->select(toQt((*answer)["id"].get<std::string>()));
        }
    });
}

void SuppliersPage::refresh()
{
    if (!m_query || !m_list || !m_selected) {
        return; // still being made
    }
    const AsyncState<SupplierList>& state = m_list->state();
    const QList<Supplier> listed = state.value ? state.value->suppliers : QList<Supplier>{};
    const qint64 total = state.value ? state.value->total : 0;
    const std::optional<QString> shown = supplierspage::shownSupplierId(listed, m_selected->state());
    m_card->setContent(listed, total, shown, supplierspage::emptyText(state.hasError(), state.failure, state.hasValue()));
    std::optional<Supplier> row;
    for (const Supplier& s : listed) {
        if (shown && s.id == *shown) {
            row = s;
        }
    }
    showSupplier(shown, row);
}

void SuppliersPage::showSupplier(const std::optional<QString>& id, const std::optional<Supplier>& row)
{
    if (!id || !row) {
        delete m_detailHold;
        m_shownId.reset();
        m_shownRow.reset();
        if (!m_body->second() || m_body->second()->objectName() != QStringLiteral("suppliersSelectCard")) {
            m_body->setSecond(supplierSelectPrompt());
        }
        return;
    }
    if (id == m_shownId && m_detailHold) {
        // A fresh list row shows until the record has come.
        if (!m_recordShown
            && !(m_shownRow && m_shownRow->name == row->name && m_shownRow->phone == row->phone
                && m_shownRow->outstanding == row->outstanding && m_shownRow->active == row->active)) {
            m_shownRow = row;
            showDetail(*row);
        }
        return;
    }
    m_shownId = id;
    m_shownRow = row;
    m_recordShown = false;
    showDetail(*row);
    delete m_detailHold;
    m_detailHold = new QObject(this);
    bindState(m_detailHold.data(), m_container, supplierDetailProvider(*id), [this](const AsyncState<Supplier>& record) {
        // A record that cannot be read leaves the list row on show.
        if (record.value) {
            m_recordShown = true;
            showDetail(*record.value);
        }
    });
}

void SuppliersPage::showDetail(const Supplier& supplier)
{
    auto* card = new SupplierDetailCard(supplier, [this, id = supplier.id] { edit(id); });
    m_editing->showBusyOn(card->editButton());
    m_body->setSecond(card);
}

} // namespace pos
