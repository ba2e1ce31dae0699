#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QString>
#include <memory>
#include <optional>

namespace pos {

// The store name on the first line of every label: the business's legal
// name, else its name; "" while there is no terminal row.
class LabelStoreNameNotifier final : public StateNotifier<QString> {
    Q_OBJECT
public:
    explicit LabelStoreNameNotifier(std::shared_ptr<TerminalConfigNotifier> config);

    static QString nameOf(const std::optional<TerminalConfig>& terminal);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
};

extern const Provider<LabelStoreNameNotifier> labelStoreNameProvider;

} // namespace pos
