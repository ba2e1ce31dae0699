#pragma once

#include "core/providers/notifier.h"
#include "features/cart/cart_controller.h"
#include "features/cart/prices_include_tax_notifier.h"

#include <memory>

namespace pos {

// Whether the bill in progress is priced with tax included: the attached
// account's price list decides when there is one, else the terminal. Follows
// only that, not the lines; announces only a change.
class BillIncludesTaxNotifier final : public StateNotifier<bool> {
    Q_OBJECT
public:
    BillIncludesTaxNotifier(std::shared_ptr<CartController> cart, std::shared_ptr<PricesIncludeTaxNotifier> terminal);

private:
    void follow();

    std::shared_ptr<CartController> m_cart;
    std::shared_ptr<PricesIncludeTaxNotifier> m_terminal;
};

} // namespace pos
