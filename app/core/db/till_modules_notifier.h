#pragma once

#include "models/transfer/till_modules.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/notifier.h"

#include <memory>

namespace pos {

// The paired terminal's switched-on modules. Follows only the row's
// modules_json text, so it announces a change only when that text changes;
// while the row reloads or fails it keeps the text of the last row known.
class TillModulesNotifier : public StateNotifier<TillModules> {
    Q_OBJECT
public:
    explicit TillModulesNotifier(std::shared_ptr<TerminalConfigNotifier> config);

    // The modules_json text followed; none without a known row.
    const std::optional<QString>& modulesText() const { return m_text; }

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
    std::optional<QString> m_text;
};

} // namespace pos
