#pragma once

#include "models/purchase_return_row.h"
#include "widgets/page/detail_card.h"

namespace pos {

// One return of goods to a supplier, as the office booked it; it only shows.
class PurchaseReturnDetailCard : public DetailCard {
    Q_OBJECT
public:
    explicit PurchaseReturnDetailCard(const PurchaseReturnRow& row, QWidget* parent = nullptr);
};

} // namespace pos
