/*
 * Gathers the sync loop's status, two bill counts and the terminal row's last sync time into one
 * state for the screens. The constructor takes watches on the four sources, connects their signals
 * to update() and then calls it once, so values that are already loaded show before any signal
 * arrives. update() rereads every source, whichever one signalled.
 */
#include "features/sync/sync_facts.h"

#include "core/db/outbox_providers.h"
#include "core/db/terminal_config_provider.h"
#include "features/sync/sync_providers.h"

namespace pos {

struct SyncFacts::Sources {
    ProviderWatch<SyncController> loop;
    ProviderWatch<QueryWatch<qint64>> unsent;
    ProviderWatch<QueryWatch<qint64>> refused;
    ProviderWatch<TerminalConfigNotifier> terminal;
};

SyncFacts::SyncFacts(ProviderContainer& container) :
    m_sources(std::make_unique<Sources>(Sources{container.watch(syncControllerProvider), container.watch(pendingCountProvider),
        container.watch(rejectedCountProvider), container.watch(terminalConfigProvider)}))
{
    const auto follow = [this] { update(); };
    connect(m_sources->loop.get(), &Notifier::changed, this, follow);
    for (QueryWatch<qint64>* count : {m_sources->unsent.get(), m_sources->refused.get()}) {
        connect(count, &QueryWatchBase::updated, this, follow);
        connect(count, &QueryWatchBase::failed, this, follow);
    }
    connect(m_sources->terminal.get(), &Notifier::changed, this, follow);
    update();
}

// Defined here because unique_ptr needs the complete Sources type to delete it, and the header
// only declares that type.
SyncFacts::~SyncFacts() = default;

void SyncFacts::update()
{
    // Starts from the current state so that lastSyncAt survives a pass in which the terminal
    // notifier holds no value.
    SyncFactsState next = state();
    next.status = m_sources->loop->state();
    next.unsent = m_sources->unsent->value().value_or(0);
    next.refused = m_sources->refused->value().value_or(0);
    // The last known row stays while the row is read again.
    if (const auto& row = m_sources->terminal->state().value) {
        // Two levels of absence differ: a loaded answer without a row clears lastSyncAt, while no
        // answer at all never gets here.
        next.lastSyncAt = *row ? (*row)->lastSyncAt : std::nullopt;
    }
    // Every change of a source is passed on: screens re-read relative times
    // ("5 min ago") when told.
    setState(std::move(next));
}

const Provider<SyncFacts> syncFactsProvider{
    "syncFactsProvider",
    [](ProviderContainer& c) { return std::make_shared<SyncFacts>(c); },
    true,
};

} // namespace pos
