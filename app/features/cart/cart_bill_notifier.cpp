/*
 * Prices the cart's lines anew on each signal from the cart or the tax basis, and publishes either
 * the bill or the error text.
 */
#include "features/cart/cart_bill_notifier.h"

#include "features/checkout/checkout.h"

#include <stdexcept>

namespace pos {

CartBillNotifier::CartBillNotifier(std::shared_ptr<CartController> cart, std::shared_ptr<BillIncludesTaxNotifier> basis) :
    m_cart(std::move(cart)), m_basis(std::move(basis))
{
    connect(m_cart.get(), &Notifier::changed, this, &CartBillNotifier::follow);
    connect(m_basis.get(), &Notifier::changed, this, &CartBillNotifier::follow);
    follow();
}

void CartBillNotifier::follow()
{
    // follow() runs as a slot, and Qt does not support exceptions leaving one.
    try {
        setState(state().withValue(priceCart(m_cart->state().items, m_basis->state())));
    } catch (const std::exception& e) {
        setState(state().withError(QString::fromUtf8(e.what())));
    }
}

} // namespace pos
