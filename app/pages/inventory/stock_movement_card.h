#pragma once

#include "models/stock_movement.h"
#include "widgets/cards/app_card.h"

#include <QList>
#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace pos {

class FilterChips;

// The latest stock movements of one group, under tabs for the groups. The
// page keeps the group and the empty text; a tab reports its group.
class StockMovementCard : public AppCard {
    Q_OBJECT
public:
    using Group = std::optional<QString>;

    StockMovementCard(const QList<StockMovement>& movements, const Group& group, std::function<void(const Group&)> onSelect,
        const QString& emptyText, QWidget* parent = nullptr);

    void setMovements(const QList<StockMovement>& movements);
    void setGroup(const Group& group);
    void setEmptyText(const QString& text);

    int rowCount() const { return int(m_movements.size()); }

private:
    QList<StockMovement> m_movements;
    FilterChips* m_tabs;
    QStackedLayout* m_body;
    QLabel* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
};

} // namespace pos
