#pragma once

#include "models/order_detail.h"
#include "models/sales_order.h"
#include "models/sales_stats.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace pos::salespage {

// An order's date and time: "5 Jan 2026, 3:07 PM".
QString orderWhen(const QDateTime& at);
// The header's subtitle for the pending upload entries and the returns and
// exchanges kept until the office answers (neither is listed yet).
QString subtitle(qint64 pending, qint64 waitingReturns = 0);
// "1 order", "<N> orders".
QString ordersText(qint64 orders);
// A group's share of all orders, to the nearest whole percent with halves
// away from zero; 0 when there are no orders.
qint64 sharePercent(qint64 groupOrders, qint64 totalOrders);
// "<n> order (<p>%)", "<n> orders (<p>%)".
QString groupCaption(qint64 groupOrders, qint64 totalOrders);
// 4 from 900 wide, 2 from 560, else 1.
int tilesPerRow(int width);
// The chosen order when the list holds it, else the first; none when empty.
std::optional<QString> shownOrderId(const QList<SalesOrder>& orders, const std::optional<QString>& chosen);
// What the table says while it has no rows.
QString emptyText(bool failed, bool hasValue);

std::vector<std::pair<std::optional<QString>, QString>> statusOptions();
std::vector<std::pair<QString, QString>> periodOptions();

// The label and value rows of an order's detail, in order; "Phone" and
// "Notes" only when there is one, "Payment Status" valued with its label.
QList<std::pair<QString, QString>> orderFacts(const OrderDetail& detail);
// "Discount" only above 0 (written "- " and the amount), "Refunded" only
// above 0.
QList<std::pair<QString, QString>> orderAmounts(const OrderDetail& detail);

} // namespace pos::salespage
