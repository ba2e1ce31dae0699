/*
 * Builds the shared terminal row notifier from the database's watch, and hands it the database too
 * so that the watch's source outlives it.
 */
#include "core/db/terminal_config_provider.h"

#include "core/db/db_provider.h"

namespace pos {

const Provider<TerminalConfigNotifier> terminalConfigProvider{
    "terminalConfigProvider",
    [](ProviderContainer& c) {
        const std::shared_ptr<AppDb> db = c.read(dbProvider);
        return std::make_shared<TerminalConfigNotifier>(db->watchConfig(), db);
    },
};

} // namespace pos
