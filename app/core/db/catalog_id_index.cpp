/*
 * Finds a variant's position in a catalog list by binary search over positions sorted once by the
 * bytes of their ids.
 */
#include "core/db/catalog_id_index.h"

#include <algorithm>

namespace pos {

CatalogIdIndex::CatalogIdIndex(const CatalogList& list)
{
    m_sorted.resize(std::size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        m_sorted[std::size_t(i)] = qint32(i);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [&](qint32 a, qint32 b) { return list[a].idUtf8() < list[b].idUtf8(); });
}

qsizetype CatalogIdIndex::find(const CatalogList& list, QByteArrayView idUtf8) const
{
    // Positions taken from a list of another size could point past this one's end, so such a list
    // finds nothing.
    if (qsizetype(m_sorted.size()) != list.size()) {
        return -1;
    }
    const auto it = std::lower_bound(
        m_sorted.begin(), m_sorted.end(), idUtf8, [&](qint32 at, QByteArrayView id) { return list[at].idUtf8() < id; });
    if (it == m_sorted.end() || list[*it].idUtf8() != idUtf8) {
        return -1;
    }
    return *it;
}

} // namespace pos
