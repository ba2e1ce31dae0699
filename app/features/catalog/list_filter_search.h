#pragma once

#include "features/catalog/list_filter_index.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

namespace pos {

// A catalog page's search over its index. A keystroke finds on the
// screen's thread only the rows the screen shows, from the last hits when
// the query grew; the whole selection is found on a worker and handed to
// `onComplete`, unless a newer search or index came meanwhile. Whole
// selections of recent filters are kept, so taking a key back finds its
// rows at once.
class ListFilterSearch final : public QObject {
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
    // One search at a time on the worker, so a burst of keys leaves the
    // screen's thread its processor; one overtaken before it starts is
    // skipped.
    QThreadPool* m_worker;
    std::shared_ptr<std::atomic<quint64>> m_searches;
};

} // namespace pos
