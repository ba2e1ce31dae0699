/*
 * Feeds the status bar from the sync facts: followSyncState() binds the bar to syncFactsProvider,
 * and the callback converts the facts with toStatusBarSync() and hands the result to setSync().
 */
#include "widgets/page/page_status_bar_sync.h"

#include "features/sync/sync_facts.h"
#include "widgets/seams/binding.h"
#include "widgets/page/page_status_bar.h"
#include "core/db/outbox_providers.h"
#include "core/db/terminal_config_provider.h"
#include "features/sync/sync_providers.h"

#include <algorithm>
#include <limits>

namespace pos {

StatusBarSync toStatusBarSync(const SyncStatus& status, const std::optional<QDateTime>& lastSyncAt, qint64 unsent)
{
    StatusBarSync out;
    out.online = !status.offline;
    out.syncing = status.syncing;
    out.lastSuccessAt = lastSyncAt;
    // Clamped before the cast to int, so -3 becomes 0 and 3000000000 becomes 2147483647 instead of
    // wrapping.
    out.unsentCount = int(std::clamp<qint64>(unsent, 0, std::numeric_limits<int>::max()));
    out.lastError = status.lastError;
    return out;
}

void followSyncState(PageStatusBar* bar, ProviderContainer& container)
{
    bindState(bar, container, syncFactsProvider,
        [bar](const SyncFactsState& facts) { bar->setSync(toStatusBarSync(facts.status, facts.lastSyncAt, facts.unsent)); });
}

} // namespace pos
