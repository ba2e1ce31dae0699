#pragma once

#include "core/db/catalog_list.h"
#include "core/db/watch_notifier.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/catalog/catalog_search_index.h"
#include "utils/newest_wins.h"

#include <memory>

namespace pos {

// The catalog's one search index, following the shared catalog list, so
// billing and the catalog pages search the same texts instead of each
// holding its own. Made again per catalog change: a small catalog at once,
// a large one on the bulk pool (the texts kept when a sale moved only stock),
// a newer list that comes meanwhile winning. Loading until the first list.
class CatalogIndexNotifier final : public StateNotifier<AsyncState<std::shared_ptr<const CatalogSearchIndex>>> {
    Q_OBJECT
public:
    explicit CatalogIndexNotifier(ProviderWatch<WatchNotifier<CatalogList>> entries);
    ~CatalogIndexNotifier() override;

    // Up to this many entries are indexed at once, on the screen's thread.
    static constexpr qsizetype inlineEntries = 2000;

private:
    void follow(const AsyncState<CatalogList>& entries);
    void show(std::shared_ptr<const CatalogSearchIndex> index);

    ProviderWatch<WatchNotifier<CatalogList>> m_entries;
    NewestWins m_building{this, WorkPool::bulk()};
};

} // namespace pos
