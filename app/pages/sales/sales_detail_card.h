#pragma once

#include "models/order_detail.h"
#include "widgets/page/detail_card.h"

namespace pos {

// The detail of one order of the sales history; it only shows.
class SalesDetailCard : public DetailCard {
    Q_OBJECT
public:
    explicit SalesDetailCard(const OrderDetail& detail, QWidget* parent = nullptr);
};

} // namespace pos
