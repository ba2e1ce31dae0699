#pragma once

#include "core/db/terminal_config_provider.h"

#include <QObject>
#include <functional>

namespace pos {

// Calls `readAgain` whenever the terminal row comes back with another last
// sync time than the one first seen: a sync may have changed a server list.
// A reload of the row with the same time calls nothing. Lives as long as
// `owner`.
void readAgainOnNewSync(QObject* owner, TerminalConfigNotifier* terminal, std::function<void()> readAgain);

} // namespace pos
