#pragma once

#include "core/db/catalog_entry.h"
#include "core/db/sql_database.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"

#include <QList>
#include <functional>
#include <memory>

namespace pos {

// Follows the watched catalog and keeps it mapped to a page's view model,
// in catalog order; loading until the first result.
template <class T>
class CatalogListNotifier final : public StateNotifier<AsyncState<QList<T>>> {
public:
    using Map = std::function<T(const CatalogEntry&)>;

    // `keepAlive` is the database the watch reads from.
    CatalogListNotifier(std::unique_ptr<QueryWatch<QList<CatalogEntry>>> watch, Map map, std::shared_ptr<void> keepAlive = {}) :
        m_keepAlive(std::move(keepAlive)), m_watch(std::move(watch)), m_map(std::move(map))
    {
        QueryWatch<QList<CatalogEntry>>* w = m_watch.get();
        QObject::connect(w, &QueryWatchBase::updated, this, [this, w] { publish(*w->value()); });
        QObject::connect(
            w, &QueryWatchBase::failed, this, [this](const QString& error) { this->setState(this->state().withError(error)); });
        if (w->hasValue()) {
            publish(*w->value());
        }
    }

private:
    void publish(const QList<CatalogEntry>& entries)
    {
        QList<T> out;
        out.reserve(entries.size());
        for (const CatalogEntry& e : entries) {
            out.append(m_map(e));
        }
        this->setState(this->state().withValue(std::move(out)));
    }

    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<QueryWatch<QList<CatalogEntry>>> m_watch;
    Map m_map;
};

} // namespace pos
