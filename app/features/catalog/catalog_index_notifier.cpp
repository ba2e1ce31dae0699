#include "features/catalog/catalog_index_notifier.h"

#include "utils/work_pool.h"

namespace pos {

CatalogIndexNotifier::CatalogIndexNotifier(ProviderWatch<WatchNotifier<CatalogList>> entries) : m_entries(std::move(entries))
{
    WatchNotifier<CatalogList>* list = m_entries.get();
    QObject::connect(list, &Notifier::changed, this, [this, list] { follow(list->state()); });
    follow(list->state());
}

CatalogIndexNotifier::~CatalogIndexNotifier()
{
    // The index may be the last to hold a replaced catalog's entries.
    std::shared_ptr<const CatalogSearchIndex> last = state().value.value_or(nullptr);
    if (last && last->size() > inlineEntries) {
        WorkPool::bulk().letGo(std::move(last));
    }
}

void CatalogIndexNotifier::follow(const AsyncState<CatalogList>& entries)
{
    m_building.forget();
    if (!entries.value) {
        if (entries.error) {
            setState(state().withError(*entries.error));
        }
        return;
    }
    const CatalogList& list = *entries.value;
    if (list.size() <= inlineEntries) {
        show(std::make_shared<const CatalogSearchIndex>(list));
        return;
    }
    // Shared into the worker, never copied; a sale's change keeps the texts.
    const auto make = [list, previous = state().value.value_or(nullptr)]() -> std::shared_ptr<const CatalogSearchIndex> {
        return previous ? std::make_shared<const CatalogSearchIndex>(list, *previous)
                        : std::make_shared<const CatalogSearchIndex>(list);
    };
    m_building.run(make, [this](std::shared_ptr<const CatalogSearchIndex> index) { show(std::move(index)); });
}

void CatalogIndexNotifier::show(std::shared_ptr<const CatalogSearchIndex> index)
{
    std::shared_ptr<const CatalogSearchIndex> old = state().value.value_or(nullptr);
    setState(state().withValue(std::move(index)));
    // Followers hold the new index by now; a large old one is let go on the
    // bulk pool, as it may hold the last of a replaced catalog's entries.
    if (old && old->size() > inlineEntries) {
        WorkPool::bulk().letGo(std::move(old));
    }
}

} // namespace pos
