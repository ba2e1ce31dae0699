#pragma once

#include "features/catalog/catalog_providers.h"
#include "features/catalog/catalog_search_index.h"
#include "features/catalog/list_filter.h"
#include "features/catalog/list_filter_search.h"
#include "utils/newest_wins.h"
#include "widgets/seams/binding.h"

#include <QObject>
#include <functional>
#include <memory>
#include <utility>

namespace pos {

// The rows a catalog page shows: the till's own catalog through the page's
// filter. Each catalog is prepared once, with each entry's category and
// status by the page's stock rule and the page's figures of the whole
// catalog: a large one on a worker, a newer catalog meanwhile winning. The
// search texts are the shared index's own. A changed filter finds its rows
// again; the whole selection of a search follows from a worker.
template <class Figures>
class CatalogRows {
public:
    using Prepared = std::pair<std::shared_ptr<const ListFilterIndex>, Figures>;
    struct Params {
        // Up to this many entries are prepared at once, on the screen's thread.
        qsizetype inlineEntries = CatalogIndexNotifier::inlineEntries;
        // Run on a worker for a large catalog.
        std::function<Prepared(const std::shared_ptr<const CatalogSearchIndex>&)> prepare;
        // A catalog and its figures are in; its rows follow.
        std::function<void()> onCatalog;
        // The filter as it is now, before its rows.
        std::function<void(const ListFilter&)> onFilter;
        std::function<int()> rowsWanted;
        // The rows found; `complete` when no more are to be found.
        std::function<void(const QList<int>& rows, bool complete)> onRows;
    };

    CatalogRows(QObject* page, ListFilter filter, Params params) :
        m_page(page),
        m_params(std::move(params)),
        m_filter(std::move(filter)),
        m_search(new ListFilterSearch([this](const ListHits& all) { m_params.onRows(all.rows, true); }, page))
    {
    }
    CatalogRows(const CatalogRows&) = delete;
    CatalogRows& operator=(const CatalogRows&) = delete;

    // Follows the page's filter and the catalog for the page's life.
    void follow(ProviderContainer& container, const Provider<ListFilterNotifier>& filter)
    {
        bindState(m_page, container, filter, [this](const ListFilter& f) { showFilter(f); });
        // Loading or failed: an empty catalog, with no error text.
        bindState(m_page, container, catalogIndexProvider,
            [this](const AsyncState<std::shared_ptr<const CatalogSearchIndex>>& s) { showCatalog(s.value.value_or(nullptr)); });
    }

    const CatalogList& catalog() const { return m_catalog; } // the one billing holds, shared
    const Figures& figures() const { return m_figures; }
    const ListFilter& filter() const { return m_filter; }
    // Changes with the catalog.
    quint64 generation() const { return m_generation; }

    // Finds the filter's rows again (more of them are wanted).
    void refilter()
    {
        const ListHits hits = m_search->find(m_filter, m_params.rowsWanted());
        m_params.onRows(hits.rows, m_search->complete(hits));
    }

private:
    void showCatalog(std::shared_ptr<const CatalogSearchIndex> catalog)
    {
        if (!catalog) {
            catalog = std::make_shared<const CatalogSearchIndex>();
        }
        m_preparing.run(
            catalog->size() > m_params.inlineEntries, [catalog, prepare = m_params.prepare] { return prepare(catalog); },
            [this, catalog](const Prepared& ready) { useCatalog(catalog->entries(), ready.first, ready.second); });
    }

    void useCatalog(const CatalogList& catalog, std::shared_ptr<const ListFilterIndex> index, const Figures& figures)
    {
        m_catalog = catalog;
        ++m_generation;
        m_search->setIndex(std::move(index));
        m_figures = figures;
        m_params.onCatalog();
        refilter();
    }

    void showFilter(const ListFilter& filter)
    {
        const bool changed = !(filter == m_filter);
        m_filter = filter;
        m_params.onFilter(filter);
        if (changed) {
            refilter();
        }
    }

    QObject* m_page;
    Params m_params;
    CatalogList m_catalog;
    Figures m_figures;
    ListFilter m_filter;
    quint64 m_generation = 0;
    ListFilterSearch* m_search;
    NewestWins m_preparing{m_page, WorkPool::interactive()};
};

} // namespace pos
