#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "features/cart/bill_includes_tax_notifier.h"
#include "features/cart/cart_controller.h"
#include "utils/price_bill.h"

#include <memory>

namespace pos {

// The bill in progress priced on its current basis, again after every change
// of the cart or of the basis. A bill that cannot be priced (an amount past
// 64 bits) is the error, with the last good bill kept.
class CartBillNotifier final : public StateNotifier<AsyncState<PricedBill>> {
    Q_OBJECT
public:
    CartBillNotifier(std::shared_ptr<CartController> cart, std::shared_ptr<BillIncludesTaxNotifier> basis);

private:
    void follow();

    std::shared_ptr<CartController> m_cart;
    std::shared_ptr<BillIncludesTaxNotifier> m_basis;
};

} // namespace pos
