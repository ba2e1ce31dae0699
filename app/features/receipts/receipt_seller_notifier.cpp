/*
 * Keeps the shop block in step with the terminal row: each change signal rebuilds it, and only a
 * different result is set as state.
 */
#include "features/receipts/receipt_seller_notifier.h"

namespace pos {

const Provider<ReceiptSellerNotifier> receiptSellerProvider{
    "receiptSellerProvider",
    [](ProviderContainer& c) { return std::make_shared<ReceiptSellerNotifier>(c.read(terminalConfigProvider)); },
};

ReceiptSellerNotifier::ReceiptSellerNotifier(std::shared_ptr<TerminalConfigNotifier> config) : m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &ReceiptSellerNotifier::follow);
    // Fills the block at once, without waiting for the first change signal.
    follow();
}

ReceiptSellerState ReceiptSellerNotifier::sellerOf(const std::optional<TerminalConfig>& terminal)
{
    ReceiptSellerState out;
    try {
        out.seller = ReceiptSeller::fromTerminal(terminal);
    } catch (const std::exception& e) {
        // A missing row returns before any parsing, so a failure to read the details means that
        // terminal holds a row.
        TerminalConfig without = *terminal;
        without.branchJson.clear();
        out.seller = ReceiptSeller::fromTerminal(without);
        out.problem = QString::fromUtf8(e.what());
    }
    return out;
}

void ReceiptSellerNotifier::follow()
{
    // An absent value is treated like an absent row.
    const auto& row = m_config->state().value;
    ReceiptSellerState next = sellerOf(row ? *row : std::nullopt);
    if (next != state()) {
        setState(std::move(next));
    }
}

} // namespace pos
