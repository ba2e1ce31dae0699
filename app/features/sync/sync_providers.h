#pragma once

#include "core/db/sync_log_row.h"
#include "core/db/watch_notifier.h"
#include "core/providers/provider_container.h"
#include "features/sync/connectivity.h"
#include "features/sync/sync_controller.h"

#include <QList>

namespace pos {

// The operating system's connectivity changes; lives for the run.
extern const Provider<Connectivity> connectivityProvider;

// The sync loop, started when first made; it goes when the last screen
// watching it lets go.
extern const Provider<SyncController> syncControllerProvider;

// The sales of the last 90 days with their upload state, newest first, at
// most 200; while a screen watches it.
using SyncLogNotifier = WatchNotifier<QList<SyncLogRow>>;
extern const Provider<SyncLogNotifier> syncLogProvider;

} // namespace pos
