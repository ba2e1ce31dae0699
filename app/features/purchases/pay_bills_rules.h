#pragma once

#include "features/purchases/goods_in_plan.h"

#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace pos {

// A supplier bill (a goods receipt) that still owes money.
struct OpenBill {
    QString id;
    // The supplier's invoice number, else the receipt's number.
    QString label;
    qint64 owedMinor = 0;
    QString dueDate;
    bool overdue = false;

    bool operator==(const OpenBill&) const = default;
};

// The bills whose "owed_minor" is present and above 0, in the given order.
QList<OpenBill> openBills(const QList<Json>& bills);

// What an amount field first holds: the owed amount with two decimals and
// no grouping ("1234.50").
QString owedAmountText(qint64 owedMinor);

// "Owes ₹1,234.50 · due 2025-03-10 (overdue)"
QString openBillNote(const OpenBill& bill);

// The sum of the typed amounts, one that does not parse counting 0: the
// figure on the main button.
qint64 payTotal(const QList<OpenBill>& bills, const QMap<QString, QString>& amounts);

// "Pay ₹1,250.50"
QString payButtonLabel(qint64 totalMinor);

// The methods in the order offered: code, label.
QList<std::pair<QString, QString>> billPaymentMethods();

// The checks of a bill payment in their order, then its body (without
// "cashier_id").
GoodsInPlan payBillsPlan(
    const QList<OpenBill>& bills, const QMap<QString, QString>& amounts, const QString& method, const QString& reference);

} // namespace pos
