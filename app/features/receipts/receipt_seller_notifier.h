#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/receipts/receipt_seller.h"

#include <memory>
#include <optional>

namespace pos {

struct ReceiptSellerState {
    ReceiptSeller seller;
    // Why the branch details were left out: their stored text could not be
    // read. No bill is made then; the block keeps the terminal row's name
    // for whatever shows the shop without printing.
    std::optional<QString> problem;

    friend bool operator==(const ReceiptSellerState&, const ReceiptSellerState&) = default;
};

// The shop block of the bills for the current terminal row; an empty block
// while there is no row. Announces only a change.
class ReceiptSellerNotifier final : public StateNotifier<ReceiptSellerState> {
    Q_OBJECT
public:
    explicit ReceiptSellerNotifier(std::shared_ptr<TerminalConfigNotifier> config);

    // The block of one row. Unreadable branch details give the block without
    // them and the reason, which stops the bill builder.
    static ReceiptSellerState sellerOf(const std::optional<TerminalConfig>& terminal);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
};

extern const Provider<ReceiptSellerNotifier> receiptSellerProvider;

} // namespace pos
