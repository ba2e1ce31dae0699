#pragma once

#include "core/db/sync_log_row.h"
#include "core/db/watch_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/sync/connectivity.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_log.h"

#include <QList>
#include <utility>

namespace pos {

// The operating system's connectivity changes; lives for the run.
extern const Provider<Connectivity> connectivityProvider;

// The sync loop, started when first made; it goes when the last screen
// watching it lets go.
extern const Provider<SyncController> syncControllerProvider;

// The sales of the last 90 days with their upload state, newest first, one
// page of a filter at a time, with the counts of all 90 days; each page
// while a screen watches it.
using SyncLogKey = std::pair<SyncLogFilter, int>; // the filter, the page from 0
using SyncLogNotifier = WatchNotifier<SyncLogPage>;
extern const ProviderFamily<SyncLogKey, SyncLogNotifier> syncLogProvider;

} // namespace pos
