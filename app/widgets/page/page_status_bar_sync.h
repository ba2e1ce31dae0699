#pragma once

#include "core/providers/provider_container.h"
#include "features/sync/sync_status.h"
#include "widgets/page/status_bar_line.h"

#include <QDateTime>
#include <optional>

namespace pos {

class PageStatusBar;

// The bar's value from the sync loop's status, the last successful sync
// and the number of bills not yet uploaded.
StatusBarSync toStatusBarSync(const SyncStatus& status, const std::optional<QDateTime>& lastSyncAt, qint64 unsent);

// The bar shows the till's live sync state for as long as it lives; it
// watches the sync loop, so the loop runs while such a bar is on screen.
void followSyncState(PageStatusBar* bar, ProviderContainer& container);

} // namespace pos
