#pragma once

#include "models/purchase.h"
#include "widgets/cards/app_card.h"

namespace pos {

class PurchaseActions;

// One purchase order in full: number and receipt state, its facts, the
// items, the expected delivery and, at the foot, the order's actions and
// bills. Made anew for each order read; scrolls when taller than its room.
class PurchaseDetailCard : public AppCard {
    Q_OBJECT
public:
    // The card takes the actions panel.
    PurchaseDetailCard(const Purchase& purchase, PurchaseActions* actions, QWidget* parent = nullptr);

    const QString& purchaseId() const { return m_id; }

private:
    QString m_id;
};

} // namespace pos
