#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/notifier.h"

#include <memory>

namespace pos {

// The terminal row's prices-include-tax flag; true while the row loads, is
// absent or cannot be read. Announces only a change of the flag.
class PricesIncludeTaxNotifier final : public StateNotifier<bool> {
    Q_OBJECT
public:
    explicit PricesIncludeTaxNotifier(std::shared_ptr<TerminalConfigNotifier> config);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
};

} // namespace pos
