#pragma once

#include "models/category_stat.h"
#include "widgets/cards/app_card.h"
#include "widgets/seams/steps_per_turn.h"

#include <QList>

class QVBoxLayout;

namespace pos {

// The catalog by category, largest first: a dot, the name, the count, a
// bar of its share and the share in whole percent. Rows share the card's
// height. A new list's rows are made a few per turn of the event loop,
// out of sight, and take the old ones' place together.
class CategoryBreakdownCard : public AppCard {
    Q_OBJECT
public:
    explicit CategoryBreakdownCard(const QList<CategoryStat>& stats, QWidget* parent = nullptr);

    void setStats(const QList<CategoryStat>& stats);
    // The rows shown.
    int rowCount() const;
    // The last list set is the one shown.
    bool isShowingLatest() const { return !m_making.isRunning(); }

private:
    void showMade(QList<QWidget*> made);

    QList<CategoryStat> m_stats; // the last set
    int m_shownRows = 0;
    StepsPerTurn m_making{this};
    QWidget* m_rows;
    QVBoxLayout* m_rowsColumn;
};

} // namespace pos
