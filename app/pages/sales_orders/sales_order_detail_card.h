#pragma once

#include "features/sales_orders/sales_order_detail.h"
#include "widgets/page/detail_card.h"

#include <functional>

namespace pos {

// One sales order in full: number and status, the page's step buttons,
// customer and credit terms, the lines with what is still to hand over,
// the handover invoices, and "Hand over goods" while the order is open
// (disabled, with why, when onHandOver is none).
class SalesOrderDetailCard : public DetailCard {
    Q_OBJECT
public:
    SalesOrderDetailCard(const SalesOrderDetail& order, std::function<void()> onHandOver, const QList<QWidget*>& actions,
        QWidget* parent = nullptr);

private:
    static Params partsOf(const SalesOrderDetail& order, const std::function<void()>& onHandOver, const QList<QWidget*>& actions);
};

} // namespace pos
