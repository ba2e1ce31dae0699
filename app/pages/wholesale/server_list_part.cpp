/*
 * Keeps the search text, the status and the chosen row of a list, and turns each state of the
 * matching provider into what is on screen. A new search or status goes through follow(), which
 * drops the old binding and binds the provider of the new key. Choosing a row asks for no new
 * reading: it runs showList() again on the state already held. showList() updates the pane, the
 * model and the selection, then tells the page which row to show.
 */
#include "pages/wholesale/server_list_part.h"

#include "core/providers/clock_provider.h"
#include "pages/wholesale/wholesale_rules.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/back_office_row.h"
#include "widgets/list/pane_view.h"
#include "widgets/list/record_table.h"
#include "widgets/seams/binding.h"
#include "widgets/seams/list_model.h"

#include <QVBoxLayout>

namespace pos {

ServerListPart::ServerListPart(QWidget* page, ProviderContainer& container, Params params) :
    QObject(page), m_container(container), m_params(std::move(params)), m_filters(new QWidget)
{
    auto* filterColumn = bareColumn(m_filters, 10);
    SearchField::Params search;
    search.hint = m_params.searchHint;
    search.clock = container.read(clockProvider).get(); // the container keeps it
    search.onSearch = [this](const QString& q) {
        m_query = q;
        follow();
    };
    auto* searchField = new SearchField(std::move(search));
    searchField->setObjectName(m_params.searchName);
    filterColumn->addWidget(searchField);
    if (!m_params.chips.isEmpty()) {
        m_chips = new FilterChips(m_params.chips, std::nullopt, [this](const FilterChips::Value& v) {
            m_chips->setSelected(v);
            // m_status is empty at first, like the chips' own selection, so pressing the chip
            // without a value at the start changes nothing.
            if (v != m_status) { // the same chip again keeps the list
                m_status = v;
                follow();
            }
        });
        filterColumn->addWidget(m_chips);
    }

    m_model = new ListModel<BackOfficeRow, QString>(
        BackOfficeRow::columns(), [](const BackOfficeRow& r) { return r.id; }, this);
    auto* table = new RecordTable(m_model, {.columns = BackOfficeRow::recordColumns(), .onSelect = [this](int row) {
                                                // The id is kept, not the row number, so the choice
                                                // still holds when a new reading moves the rows.
                                                m_chosenId = m_model->at(row).id;
                                                showList(m_container.read(m_params.list(key()))->state());
                                            }});
    table->setObjectName(m_params.tableName);
    m_listCard = new BackOfficeList({.noun = m_params.noun, .emptyText = m_params.emptyText}, table, [this] { refresh(); });
}

void ServerListPart::follow()
{
    // The binding hangs on this object, so deleting it stops the old key from being followed.
    // Otherwise a late answer to an earlier search could replace the newer list. On the first call
    // the pointer is null and the delete does nothing.
    delete m_listHold;
    m_listHold = new QObject(this);
    bindState(m_listHold.data(), m_container, m_params.list(key()), [this](const AsyncState<QList<Json>>& s) { showList(s); });
}

void ServerListPart::refresh() { m_container.read(m_params.list(key()))->refresh(); }

void ServerListPart::showList(const AsyncState<QList<Json>>& state)
{
    // A state without a value is treated as no rows; hasValue below tells that case from a list
    // that was read and is empty.
    const QList<Json> rows = state.value.value_or(QList<Json>{});
    PaneFacts facts;
    if (state.error) {
        // This replaces the whole of facts, so the other flags have to be set after it.
        facts = wholesale::listFailureFacts(state.failure);
    }
    facts.hasValue = state.hasValue();
    facts.empty = rows.isEmpty();
    facts.refreshing = state.refreshing;
    m_listCard->pane()->setFacts(facts);
    QList<BackOfficeRow> listed;
    for (const Json& row : rows) {
        listed.append(m_params.row(row));
    }
    m_model->setItems(listed);
    // The choice itself is not cleared when its row is missing. With B chosen, a search that finds
    // A and C shows A, and B is shown again once the search lets it back in.
    const std::optional<Json> shown = wholesale::shownRow(rows, m_chosenId);
    m_shownId = shown ? std::optional<QString>(BackOfficeRow::idOf(*shown)) : std::nullopt;
    m_listCard->table()->showSelected(BackOfficeRow::indexOfId(listed, m_shownId));
    m_params.onShown(shown);
}

} // namespace pos
