/*
 * Recomputes one flag when the cart or the terminal setting changes. The cart signals for its
 * lines too, so the flag is compared first and those signals end here.
 */
#include "features/cart/bill_includes_tax_notifier.h"

namespace pos {

BillIncludesTaxNotifier::BillIncludesTaxNotifier(
    std::shared_ptr<CartController> cart, std::shared_ptr<PricesIncludeTaxNotifier> terminal) :
    StateNotifier<bool>(true), m_cart(std::move(cart)), m_terminal(std::move(terminal))
{
    connect(m_cart.get(), &Notifier::changed, this, &BillIncludesTaxNotifier::follow);
    connect(m_terminal.get(), &Notifier::changed, this, &BillIncludesTaxNotifier::follow);
    follow();
}

void BillIncludesTaxNotifier::follow()
{
    const auto& account = m_cart->state().account;
    // An account without a price list counts like no account: the terminal decides.
    const bool flag = account && account->priceList ? account->priceList->pricesIncludeTax : m_terminal->state();
    if (flag != state()) {
        setState(flag);
    }
}

} // namespace pos
