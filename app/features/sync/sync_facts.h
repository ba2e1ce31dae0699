#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/sync/sync_status.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace pos {

// What every screen says about sync: the loop's status, the bills not yet
// sent, the bills the backend refused and the last successful sync.
struct SyncFactsState {
    SyncStatus status;
    // A count not loaded yet counts 0; a failed re-read keeps the last one.
    qint64 unsent = 0;
    qint64 refused = 0;
    // None while the terminal row is unread, or when the till is unpaired.
    std::optional<QDateTime> lastSyncAt;

    bool operator==(const SyncFactsState&) const = default;
};

// The four facts from their four sources, as one state, changed whenever a
// source changes. It watches the sync loop, so the loop runs while a screen
// follows the facts.
class SyncFacts : public StateNotifier<SyncFactsState> {
    Q_OBJECT
public:
    // Watches the sources in `container` for as long as it lives.
    explicit SyncFacts(ProviderContainer& container);
    ~SyncFacts() override;

private:
    struct Sources;
    void update();

    std::unique_ptr<Sources> m_sources;
};

// While a screen watches it.
extern const Provider<SyncFacts> syncFactsProvider;

} // namespace pos
