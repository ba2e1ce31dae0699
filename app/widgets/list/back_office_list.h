#pragma once

#include "widgets/cards/app_card.h"
#include "widgets/list/state_pane.h"

namespace pos {

class RecordTable;

// The list card of a back-office page: a RecordTable in a card, behind a
// StatePane worded with the list's noun and empty text.
class BackOfficeList : public AppCard {
    Q_OBJECT
public:
    BackOfficeList(const PaneWords& words, RecordTable* table, std::function<void()> onRetry = {}, QWidget* parent = nullptr);

    StatePane* pane() const { return m_pane; }
    RecordTable* table() const { return m_table; }

    template <class T>
    void setState(const AsyncState<T>& state)
    {
        m_pane->setState(state);
    }

private:
    RecordTable* m_table;
    StatePane* m_pane;
};

} // namespace pos
