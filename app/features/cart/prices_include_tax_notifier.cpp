/*
 * Mirrors one flag of the terminal configuration as a bool state of its own.
 */
#include "features/cart/prices_include_tax_notifier.h"

namespace pos {

PricesIncludeTaxNotifier::PricesIncludeTaxNotifier(std::shared_ptr<TerminalConfigNotifier> config) :
    StateNotifier<bool>(true), m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &PricesIncludeTaxNotifier::follow);
    // The signal reports later changes only, so the state already there is read once here.
    follow();
}

void PricesIncludeTaxNotifier::follow()
{
    const auto& row = m_config->state().value;
    // Two levels can be empty, the loaded value and the row inside it.
    const bool flag = row && *row ? (*row)->pricesIncludeTax : true;
    if (flag != state()) {
        setState(flag);
    }
}

} // namespace pos
