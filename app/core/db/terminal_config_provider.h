#pragma once

#include "core/db/tables/terminal_configs.h"
#include "core/db/watch_notifier.h"
#include "core/providers/provider_container.h"

#include <optional>

namespace pos {

// The terminal row as the gate and the screens follow it: loading, a
// storage error, none (unpaired) or the row.
using TerminalConfigNotifier = WatchNotifier<std::optional<TerminalConfig>>;

// Lives for the whole run.
extern const Provider<TerminalConfigNotifier> terminalConfigProvider;

} // namespace pos
