/*
 * Builds the notifier on the terminal configuration notifier read from the same container.
 */
#include "core/db/last_sync_provider.h"

namespace pos {

const Provider<LastSyncNotifier> lastSyncAtProvider{
    "lastSyncAtProvider",
    [](ProviderContainer& c) { return std::make_shared<LastSyncNotifier>(c.read(terminalConfigProvider)); },
};

} // namespace pos
