#pragma once

#include "features/cart_state/cart_item.h"
#include "widgets/seams/list_model.h"

#include <optional>

namespace pos {

// One row of the bill table: the line, its priced total, its stock left
// (none without stock tracking) and whether it is the selected line.
struct CartLineView {
    int position = 0; // from 1
    CartItem item;
    qint64 lineTotalMinor = 0;
    std::optional<qint64> stockLeft;
    bool selected = false;

    friend bool operator==(const CartLineView&, const CartLineView&) = default;
};

// The bill lines as a table model keyed by variant, so a change of one line
// touches one row and a 200-line bill keeps its scroll.
class CartLinesModel final : public ListModel<CartLineView, QString> {
    Q_OBJECT
public:
    enum Column { positionColumn, productColumn, qtyColumn, priceColumn, discountColumn, totalColumn, menuColumn };
    enum Role {
        variantIdRole = Qt::UserRole + 1,
        skuRole, // "SKU: <sku>" in the product column
        stockTextRole, // the stock line, or nothing
        stockWarnsRole,
        minusEnabledRole, // in the qty column
        selectedRole,
    };

    explicit CartLinesModel(QObject* parent = nullptr);

    // The flex weights of the seven columns.
    static int flex(int column);
};

} // namespace pos
