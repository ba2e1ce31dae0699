#pragma once

#include "features/sales_orders/handover_entry.h"
#include "features/sales_orders/sales_order_detail.h"
#include "utils/json.h"
#include "utils/price_bill.h"

#include <QList>
#include <QString>
#include <exception>
#include <optional>
#include <utility>

namespace pos {

// The rules of handing over part of a sales order: which lines take part,
// what the typed quantities price to, the checks before sending, the body
// sent and the sentences shown. No widgets: the dialog shows what this says.
class HandoverForm {
public:
    HandoverForm(SalesOrderDetail order, bool mayOwe);

    // Whether what is unpaid may be left on the account: only with a credit
    // limit (0 counts) and a cashier allowed to sell on account. The credit
    // still available is the server's business.
    static bool mayOwe(const std::optional<qint64>& creditLimitMinor, bool cashierMayGiveCredit);

    const SalesOrderDetail& order() const { return m_order; }
    bool allowsOwing() const { return m_mayOwe; }
    // The lines with something still owed, in the order's item order: one
    // quantity field each.
    const QList<SalesOrderItem>& lines() const { return m_lines; }
    // The text a line's field starts with, and the line under its name.
    static QString startingQuantity(const SalesOrderItem& line);
    static QString toGo(const SalesOrderItem& line);

    // A field's text as a quantity: trimmed decimal digits (with an optional
    // sign); -1 for anything else, an empty text too.
    static qint64 parseQuantity(const QString& text);
    // Each line's id with its parsed quantity, in field order.
    QList<std::pair<QString, qint64>> quantities(const HandoverEntry& entry) const;

    // The invoice of the quantities above 0; none when they cannot be priced
    // at the order's prices (past what a till counts, a discount above its
    // line): the checks then refuse to go on.
    std::optional<PricedBill> bill(const HandoverEntry& entry) const;
    static QString unpricedMessage();
    // At least one quantity above 0: a handover of free or wholly
    // discounted goods is still a handover.
    bool canHandOver(const HandoverEntry& entry) const;

    // The paid-now amount: 0 when blank, none when it is not an amount.
    static std::optional<qint64> paidNow(const QString& text);
    // The first failed check's sentence, none when the handover may go.
    // Quantities that cannot be priced never go, whatever total is given.
    std::optional<QString> problem(const HandoverEntry& entry, qint64 invoiceTotalMinor) const;
    // The request, for an entry that passed the checks.
    Json body(const QString& cashierId, const HandoverEntry& entry) const;

    static QString gstLine(qint64 taxMinor);
    QString owingLine(qint64 invoiceTotalMinor, const QString& paidNowText) const;

    // The server refused a handover made from an out-of-date order.
    static bool isStale(const std::exception_ptr& failure);
    static QString staleMessage();
    // The sentence for any other failure.
    static QString failureMessage(const std::exception_ptr& failure);
    // The done view's text from the server's answer.
    static QString doneText(const Json& answer);

private:
    SalesOrderDetail m_order;
    QList<SalesOrderItem> m_lines;
    bool m_mayOwe;
};

} // namespace pos
