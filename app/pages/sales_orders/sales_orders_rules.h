#pragma once

#include "core/providers/async_state.h"
#include "features/sales_orders/sales_order_detail.h"
#include "features/sales_orders/sales_order_list.h"
#include "models/tone.h"
#include "utils/json_fwd.h"

#include <QList>
#include <QMap>
#include <QString>
#include <exception>
#include <optional>

namespace pos::salesorders {

// One tab of the list: the key the server reads and its label.
struct Tab {
    QString key;
    QString label;
};
const QList<Tab>& tabs();
// The chip's text: the label, and the count when the last list gave one.
QString chipLabel(const Tab& tab, const QMap<QString, qint64>& counts);

// The order shown: the chosen one while the list holds it, else the first.
std::optional<QString> shownOrderId(const QList<SalesOrderRow>& rows, const std::optional<QString>& chosen);

QString rowTitle(const SalesOrderRow& row);
QString rowSubtitle(const SalesOrderRow& row);

// The failure sentence of the list and of the detail: 403 says the feature
// is off, anything else that the till must be online.
QString failureText(const std::exception_ptr& failure);

// A step offered on an order, in the order the card shows them.
enum class ActionLook { filled, outlined, dangerText };
struct OrderAction {
    QString action; // "confirm", "close-short", "cancel"
    QString label;
    ActionLook look = ActionLook::filled;
    bool operator==(const OrderAction&) const = default;
};
QList<OrderAction> orderActions(const QString& status, bool mayApprove, bool mayCancel);
// "Hand over goods" can be pressed: the order is open and the cashier may.
bool mayHandOver(const SalesOrderRow& row, bool mayDispatch);

// The question before a confirm or a close short.
struct StepQuestion {
    QString title;
    QString text;
    QString button;
};
StepQuestion stepQuestion(const QString& action, const QString& number);
QString cancelTitle(const QString& number);
// The back-office path of a step; the id travels as one path segment.
QString stepPath(const QString& orderId, const QString& action);
// The body of a step before boSend adds the cashier.
Json stepBody(const QString& action, const std::optional<QString>& reason);

// The tab that shows a newly created order.
QString tabOfCreated(const Json& created);
// The tab to follow an order to after a booked step, when the tab shown
// no longer holds it: a confirmed quotation is to hand over next. None:
// stay (a cancelled or closed order is done with).
std::optional<QString> tabAfterStep(const QString& action, const QString& shownTab);

// Detail lines.
QString termsText(const SalesOrderDetail& order);
struct CreditLine {
    QString label;
    QString value;
    bool warning = false;
    bool operator==(const CreditLine&) const = default;
};
std::optional<CreditLine> creditLine(const SalesOrderDetail& order);
QString itemPriceLine(const SalesOrderItem& item);
QString itemHandoverText(const SalesOrderItem& item);
// The handover text carries the part not on the shelf.
bool itemShort(const SalesOrderItem& item);
QString invoiceValue(const SalesOrderDispatch& dispatch);

// The status bar says what the tab lists, so it never disagrees with the
// tab's count: the orders to hand over (on "To hand over" and "All"), else
// the quotations and drafts or the finished orders shown; and their value.
QString statusBarLabel(const QList<SalesOrderRow>& rows, const QString& tab);
qint64 statusBarTotalMinor(const QList<SalesOrderRow>& rows, const QString& tab);

} // namespace pos::salesorders
