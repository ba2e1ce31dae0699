#pragma once

#include "features/purchases/goods_in_plan.h"
#include "models/product.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One product line of a new purchase order, as typed.
struct NewPurchaseLine {
    Product product;
    QString quantity;
    QString cost;
};

// What the new purchase order form holds when its main button is pressed.
struct NewPurchaseDraft {
    std::optional<QString> supplierId;
    QList<NewPurchaseLine> lines;
    QString freight;
    QString notes;
};

// The checks of a new purchase order in their order, then its body (without
// "cashier_id", which the sender adds). The tax rate of a line is the one
// its product carried when it was picked.
GoodsInPlan newPurchasePlan(const NewPurchaseDraft& draft);

} // namespace pos
