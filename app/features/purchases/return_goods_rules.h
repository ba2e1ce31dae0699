#pragma once

#include "features/purchases/goods_in_plan.h"

#include <QList>
#include <QMap>
#include <QString>

namespace pos {

// A line of a goods receipt with pieces that may still go back.
struct ReturnLine {
    QString id;
    QString name;
    qint64 returnable = 0;
    qint64 landedUnitCostMinor = 0;
    bool serialised = false;

    bool operator==(const ReturnLine&) const = default;
};

// The receipt's lines whose returned quantity is below the received one,
// in the receipt's order.
QList<ReturnLine> returnableLines(const Json& receipt);

// "Up to 3 · ₹120.00 each"
QString returnLineNote(const ReturnLine& line);

// The sentence the dialog shows when the receipt's lines cannot be told
// apart (an id missing or twice); none when they can.
std::optional<QString> returnLinesProblem(const QList<ReturnLine>& lines);

// The checks of a return to the supplier in their order, then its body
// (without "cashier_id"). A quantity that is not a whole number counts 0.
GoodsInPlan returnGoodsPlan(const QList<ReturnLine>& lines, const QMap<QString, GoodsInEntry>& typed, const QString& reason);

} // namespace pos
