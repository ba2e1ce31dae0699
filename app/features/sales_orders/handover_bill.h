#pragma once

#include "features/sales_orders/sales_order_detail.h"
#include "utils/price_bill.h"

#include <QMap>
#include <QString>

namespace pos {

// The share of a line's discount D (for Q pieces ordered) that n pieces get
// when h went before: D(h+n)/Q - Dh/Q, each quotient truncated towards zero,
// so the shares of all handovers add up to D exactly. Exact on 64 bits for
// every amount and count the till reads. Throws std::invalid_argument for Q
// below 1 or h or n outside 0 .. kMaxCount.
qint64 discountShare(qint64 discountMinor, qint64 ordered, qint64 before, qint64 now);

// Prices handing over `quantities` (item id -> pieces) of the order at its
// own prices and tax mode, each line with its share of the discount. Items
// without an entry, or with one of 0 or less, are left out. Throws as
// priceBill and discountShare do.
PricedBill handoverBill(const SalesOrderDetail& order, const QMap<QString, qint64>& quantities);

} // namespace pos
