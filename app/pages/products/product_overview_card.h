#pragma once

#include "widgets/cards/app_card.h"

namespace pos {

class FitLabel;

// Four counts of the whole catalog, whatever the filter: total, active
// (every product the till holds), inactive (the till holds none) and low
// stock (at most 20, out of stock included).
class ProductOverviewCard : public AppCard {
    Q_OBJECT
public:
    ProductOverviewCard(qint64 total, qint64 active, qint64 inactive, qint64 lowStock, QWidget* parent = nullptr);

    void setCounts(qint64 total, qint64 active, qint64 inactive, qint64 lowStock);

private:
    FitLabel* m_total;
    FitLabel* m_active;
    FitLabel* m_inactive;
    FitLabel* m_low;
};

} // namespace pos
