#include "widgets/page/page_status_bar_sync.h"

#include "core/db/outbox_providers.h"
#include "core/db/terminal_config_provider.h"
#include "features/sync/sync_providers.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/seams/binding.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace pos {

StatusBarSync toStatusBarSync(const SyncStatus& status, const std::optional<QDateTime>& lastSyncAt, qint64 unsent)
{
    StatusBarSync out;
    out.online = !status.offline;
    out.syncing = status.syncing;
    out.lastSuccessAt = lastSyncAt;
    out.unsentCount = int(std::clamp<qint64>(unsent, 0, std::numeric_limits<int>::max()));
    out.lastError = status.lastError;
    return out;
}

void followSyncState(PageStatusBar* bar, ProviderContainer& container)
{
    // The three sources arrive apart; the bar claims nothing until the
    // loop's own status is known.
    struct Parts {
        std::optional<SyncStatus> status;
        std::optional<QDateTime> lastSyncAt;
        qint64 unsent = 0;
    };
    auto parts = std::make_shared<Parts>();
    const auto show = [bar, parts] {
        if (parts->status) {
            bar->setSync(toStatusBarSync(*parts->status, parts->lastSyncAt, parts->unsent));
        }
    };
    bindState(bar, container, terminalConfigProvider, [parts, show](const AsyncState<std::optional<TerminalConfig>>& s) {
        if (s.value) {
            parts->lastSyncAt = *s.value ? (*s.value)->lastSyncAt : std::nullopt;
            show();
        }
    });
    bindState(bar, container, pendingCountProvider, [parts, show](const AsyncState<qint64>& s) {
        if (s.value) {
            parts->unsent = *s.value;
            show();
        }
    });
    bindState(bar, container, syncControllerProvider, [parts, show](const SyncStatus& status) {
        parts->status = status;
        show();
    });
}

} // namespace pos
