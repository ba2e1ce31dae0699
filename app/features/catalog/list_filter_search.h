#pragma once

#include "features/catalog/list_filter_index.h"
#include "utils/newest_wins.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace pos {

// A catalog page's search over its index. A keystroke finds on the
// screen's thread only the rows the screen shows, from the last hits when
// the query grew; the whole selection is found on a worker and handed to
// `onComplete`, unless a newer search or index came meanwhile. Whole
// selections of recent filters are kept, so taking a key back finds its
// rows at once.
class ListFilterSearch final : public QObject {
    Q_OBJECT
public:
    explicit ListFilterSearch(std::function<void(const ListHits&)> onComplete, QObject* parent = nullptr);

    void setIndex(std::shared_ptr<const ListFilterIndex> index);
    const ListFilterIndex& index() const { return *m_index; }

    // At least the first `shown` hits of the filter, all of them when the
    // index holds no more; when not all, the whole selection follows.
    ListHits find(const ListFilter& filter, int shown);
    bool complete(const ListHits& hits) const { return m_index->complete(hits); }

private:
    void keep(const ListHits& hits);
    // The hits to narrow from that leave the least to look at; none when a
    // fresh scan does.
    const ListHits* baseFor(const ListFilter& filter) const;

    std::function<void(const ListHits&)> m_onComplete;
    std::shared_ptr<const ListFilterIndex> m_index;
    std::vector<ListHits> m_kept; // whole selections, the latest last
    ListHits m_last; // of the last find, whole or not
    // The whole selection of the newest filter or index, on the
    // interactive pool.
    NewestWins m_searching{this, WorkPool::interactive()};
};

} // namespace pos
