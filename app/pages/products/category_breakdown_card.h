#pragma once

#include "models/category_stat.h"
#include "widgets/cards/app_card.h"

#include <QList>

class QVBoxLayout;

namespace pos {

// The catalog by category, largest first: a dot, the name, the count, a
// bar of its share and the share in whole percent. Rows share the card's
// height.
class CategoryBreakdownCard : public AppCard {
    Q_OBJECT
public:
    explicit CategoryBreakdownCard(const QList<CategoryStat>& stats, QWidget* parent = nullptr);

    void setStats(const QList<CategoryStat>& stats);
    int rowCount() const;

private:
    QList<CategoryStat> m_stats;
    QWidget* m_rows;
    QVBoxLayout* m_rowsColumn;
};

} // namespace pos
