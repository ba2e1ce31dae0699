#pragma once

#include "features/purchases/goods_in_plan.h"

#include <QList>
#include <QMap>
#include <QString>

namespace pos {

// An order line with pieces still to come.
struct ReceiveLine {
    QString id;
    QString name;
    qint64 remaining = 0;
    bool serialised = false;

    bool operator==(const ReceiveLine&) const = default;
};

// The lines of a purchase order's detail whose received quantity is below
// the ordered one, in the order's order.
QList<ReceiveLine> receivableLines(const Json& purchaseOrder);

// The sentence the dialog shows when the order's lines cannot be told apart
// (an id missing or twice); none when they can.
std::optional<QString> receiveLinesProblem(const QList<ReceiveLine>& lines);

// The checks of a goods receipt in their order, then its body (without
// "cashier_id", which the sender adds). A line missing from `typed` counts
// as blank.
GoodsInPlan receiveGoodsPlan(
    const QList<ReceiveLine>& lines, const QMap<QString, GoodsInEntry>& typed, const QString& billNumber, const QString& freight);

} // namespace pos
