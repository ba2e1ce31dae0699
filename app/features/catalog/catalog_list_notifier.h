#pragma once

#include "core/db/catalog_list.h"
#include "core/db/sql_database.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "features/catalog/catalog_index_notifier.h"
#include "utils/newest_wins.h"

#include <QList>
#include <functional>
#include <memory>

namespace pos {

// Follows the watched catalog and keeps it mapped to a page's view model,
// in catalog order; loading until the first result. An entry the watch kept
// from its last list keeps its mapped row: a sale maps only what it moved.
// A large catalog is mapped on the interactive pool (a page waits for it),
// so the screen's thread never stalls on it; a newer list that comes
// meanwhile wins.
template <class T>
class CatalogListNotifier final : public StateNotifier<AsyncState<QList<T>>> {
public:
    using Map = std::function<T(const CatalogEntry&)>;

    // `keepAlive` is the database the watch reads from.
    CatalogListNotifier(std::unique_ptr<QueryWatch<CatalogList>> watch, Map map, std::shared_ptr<void> keepAlive = {}) :
        m_keepAlive(std::move(keepAlive)), m_watch(std::move(watch)), m_map(std::move(map))
    {
        QueryWatch<CatalogList>* w = m_watch.get();
        QObject::connect(w, &QueryWatchBase::updated, this, [this, w] { publish(*w->value()); });
        QObject::connect(
            w, &QueryWatchBase::failed, this, [this](const QString& error) { this->setState(this->state().withError(error)); });
        if (w->hasValue()) {
            publish(*w->value());
        }
    }

private:
    // Up to this many entries are mapped at once, on this thread, as the
    // shared index is made.
    static constexpr qsizetype kInlineMap = CatalogIndexNotifier::inlineEntries;

    static QList<T> mapAll(const CatalogList& entries, const std::optional<QList<T>>& before, const CatalogList& mapped, const Map& map)
    {
        const bool sameShape = before && before->size() == entries.size() && mapped.size() == entries.size();
        QList<T> out;
        out.reserve(entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            out.append(sameShape && mapped.shared(i) == entries.shared(i) ? before->at(i) : map(entries[i]));
        }
        return out;
    }

    void publish(const CatalogList& entries)
    {
        m_mapping.forget();
        if (entries.size() <= kInlineMap) {
            show(entries, mapAll(entries, this->state().value, m_mapped, m_map));
            return;
        }
        // The lists are shared into the worker, never copied.
        const auto mapping = [entries, before = this->state().value, mapped = m_mapped, map = m_map] {
            return mapAll(entries, before, mapped, map);
        };
        m_mapping.run(mapping, [this, entries](QList<T> list) { show(entries, std::move(list)); });
    }

    void show(const CatalogList& entries, QList<T> list)
    {
        m_mapped = entries;
        std::optional<QList<T>> old = this->state().value;
        this->setState(this->state().withValue(std::move(list)));
        // Whoever followed has taken the new list by now; a large old one is
        // freed off the screen's thread.
        if (old && old->size() > kInlineMap) {
            WorkPool::bulk().letGo(std::move(old));
        }
    }

    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<QueryWatch<CatalogList>> m_watch;
    Map m_map;
    CatalogList m_mapped; // what the current state was mapped from
    NewestWins m_mapping{this, WorkPool::interactive()};
};

} // namespace pos
