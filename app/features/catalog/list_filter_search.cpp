#include "features/catalog/list_filter_search.h"

namespace pos {

namespace {

// Enough to take a typed query back a key at a time.
constexpr std::size_t kKeptSelections = 12;

} // namespace

ListFilterSearch::ListFilterSearch(std::function<void(const ListHits&)> onComplete, QObject* parent) :
    QObject(parent),
    m_onComplete(std::move(onComplete)),
    m_index(std::make_shared<const ListFilterIndex>())
{
}

void ListFilterSearch::setIndex(std::shared_ptr<const ListFilterIndex> index)
{
    m_index = std::move(index);
    // Hits are positions in one index; a search under way is for the last.
    m_kept.clear();
    m_last = {};
    m_searching.forget();
}

void ListFilterSearch::keep(const ListHits& hits)
{
    std::erase_if(m_kept, [&hits](const ListHits& k) { return k.query == hits.query && k.category == hits.category && k.status == hits.status; });
    if (m_kept.size() >= kKeptSelections) {
        m_kept.erase(m_kept.begin());
    }
    m_kept.push_back(hits);
}

const ListHits* ListFilterSearch::baseFor(const ListFilter& filter) const
{
    // What each start leaves: the rows to test again, and the rows not yet
    // scanned, which the joined text passes several times faster.
    const QString q = filter.query.trimmed().toLower();
    const auto cost = [this](const ListHits& h) { return qint64(h.rows.size()) + qint64(m_index->size() - h.scannedTo) / 4; };
    const ListHits* best = nullptr;
    qint64 least = qint64(m_index->size()) / 4;
    const auto consider = [&](const ListHits& h) {
        if (h.searched && h.category == filter.category && h.status == filter.status && q.contains(h.query)
            && cost(h) < least) {
            best = &h;
            least = cost(h);
        }
    };
    consider(m_last);
    for (const ListHits& k : m_kept) {
        consider(k);
    }
    return best;
}

ListHits ListFilterSearch::find(const ListFilter& filter, int shown)
{
    m_searching.forget();
    for (auto k = m_kept.rbegin(); k != m_kept.rend(); ++k) {
        if (k->isOf(filter)) {
            const ListHits hits = *k;
            keep(hits);
            m_last = hits;
            return hits;
        }
    }
    const ListHits* base = baseFor(filter);
    ListHits hits = m_index->search(filter, shown, base ? *base : ListHits{});
    m_last = hits;
    if (m_index->complete(hits)) {
        keep(hits);
        return hits;
    }
    // The rest carries on from where this thread stopped.
    const auto rest = [index = m_index, filter, hits] { return index->search(filter, -1, hits); };
    m_searching.run(rest, [this](const ListHits& all) {
        keep(all);
        m_last = all;
        if (m_onComplete) {
            m_onComplete(all);
        }
    });
    return hits;
}

} // namespace pos
