#pragma once

#include "core/db/catalog_list.h"
#include "core/db/sql_database.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"

#include <QList>
#include <functional>
#include <memory>

namespace pos {

// Follows the watched catalog and keeps it mapped to a page's view model,
// in catalog order; loading until the first result. An entry the watch kept
// from its last list keeps its mapped row: a sale maps only what it moved.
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
    void publish(const CatalogList& entries)
    {
        const std::optional<QList<T>>& before = this->state().value;
        const bool sameShape = before && before->size() == entries.size() && m_mapped.size() == entries.size();
        QList<T> out;
        out.reserve(entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            out.append(sameShape && m_mapped.shared(i) == entries.shared(i) ? before->at(i) : m_map(entries[i]));
        }
        m_mapped = entries;
        this->setState(this->state().withValue(std::move(out)));
    }

    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<QueryWatch<CatalogList>> m_watch;
    Map m_map;
    CatalogList m_mapped; // what the current state was mapped from
};

} // namespace pos
