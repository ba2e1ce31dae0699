#pragma once

#include "models/order_detail.h"
#include "widgets/page/detail_card.h"

#include <QColor>

namespace pos {

// The detail of one order of the sales history; it only shows.
class SalesDetailCard : public DetailCard {
    Q_OBJECT
public:
    // `brand` is the shop's primary colour the items' head is tinted with.
    SalesDetailCard(const OrderDetail& detail, const QColor& brand, QWidget* parent = nullptr);
};

} // namespace pos
