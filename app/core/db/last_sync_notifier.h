#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/notifier.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace pos {

// The time of the terminal's last completed sync, none before the first.
// Follows only that field of the terminal row, so it announces a change
// only when a sync records a new time; while the row reloads or fails it
// keeps the last time known. Lists that show the server's latest figures
// read again on it.
class LastSyncNotifier : public StateNotifier<std::optional<QDateTime>> {
    Q_OBJECT
public:
    explicit LastSyncNotifier(std::shared_ptr<TerminalConfigNotifier> config);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
};

} // namespace pos
