#pragma once

#include "core/db/last_sync_notifier.h"
#include "core/providers/provider_container.h"

namespace pos {

// The terminal row's last sync time; lives for the whole run.
extern const Provider<LastSyncNotifier> lastSyncAtProvider;

} // namespace pos
