/*
 * Puts a record table inside a state pane, and the pane inside a card, so that a state set on the
 * list goes through the pane.
 */
#include "widgets/list/back_office_list.h"

#include "widgets/list/record_table.h"

namespace pos {

BackOfficeList::BackOfficeList(const PaneWords& words, RecordTable* table, std::function<void()> onRetry, QWidget* parent) :
    AppCard(nullptr, {4, 4, 4, 4}, AppColors::card(), AppColors::border(), parent),
    m_table(table),
    m_pane(new StatePane({.words = words, .content = table, .onRetry = std::move(onRetry)}))
{
    setObjectName(QStringLiteral("backOfficeList"));
    setChild(m_pane);
}

} // namespace pos
